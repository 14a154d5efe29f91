#include "vcl/class_registry.h"

#include <cctype>
#include <map>

#include "vcl/button.h"
#include "vcl/edit.h"
#include "vcl/form.h"
#include "vcl/label.h"
#include "vcl/list_box.h"

namespace vcl {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::map<std::string, TComponentFactory>& Registry() {
  static std::map<std::string, TComponentFactory> registry;
  return registry;
}

void RegisterStandardClasses() {
  static const bool done = [] {
    RegisterClass(TLabel::StaticClassInfo());
    RegisterClass(TButton::StaticClassInfo());
    RegisterClass(TEdit::StaticClassInfo());
    RegisterClass(TListBox::StaticClassInfo());
    return true;
  }();
  (void)done;
}

}  // namespace

void RegisterClass(const TClassInfo& class_info) {
  if (class_info.factory) Registry()[Lower(class_info.name)] = class_info.factory;
}

void RegisterClass(const std::string& name, TComponentFactory factory) {
  Registry()[Lower(name)] = std::move(factory);
}

const TComponentFactory* FindClassFactory(std::string_view name) {
  RegisterStandardClasses();
  auto it = Registry().find(Lower(name));
  return it == Registry().end() ? nullptr : &it->second;
}

}  // namespace vcl
