/*
 * Keeps one map from lower-cased class names to component factories, written by both RegisterClass
 * overloads and read by FindClassFactory, which enters the built-in classes before its first
 * search.
 */
#include "vcl/class_registry.h"

#include <map>

#include "rtl/ascii.h"
#include "vcl/button.h"
#include "vcl/edit.h"
#include "vcl/form.h"
#include "vcl/label.h"
#include "vcl/list_box.h"

namespace vcl {

namespace {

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
  // A class without a factory is skipped silently; a name already present gets the new factory.
  if (class_info.factory) Registry()[rtl::AsciiLowerCase(class_info.name)] = class_info.factory;
}

void RegisterClass(const std::string& name, TComponentFactory factory) {
  Registry()[rtl::AsciiLowerCase(name)] = std::move(factory);
}

const TComponentFactory* FindClassFactory(std::string_view name) {
  RegisterStandardClasses();
  auto it = Registry().find(rtl::AsciiLowerCase(name));
  // Map nodes stay put, so the pointer survives later insertions.
  return it == Registry().end() ? nullptr : &it->second;
}

}  // namespace vcl
