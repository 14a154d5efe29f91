// Classes the form reader can construct by name. The class library registers its own
// (TForm, TLabel, TButton, TEdit, TListBox); a control registers itself with
// RegisterClass(TCoinfold::StaticClassInfo()) or RegisterClass("TCoinfold", factory).
#pragma once

#include <string>
#include <string_view>

#include "vcl/published.h"

namespace vcl {

void RegisterClass(const TClassInfo& class_info);
// A class known only by its factory; its objects describe themselves through ClassInfo().
void RegisterClass(const std::string& name, TComponentFactory factory);
// The factory of a registered class (case-insensitive name), or nullptr.
const TComponentFactory* FindClassFactory(std::string_view name);

}  // namespace vcl
