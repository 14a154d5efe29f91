// Reading a form description (the text format of docs/form-description.md) into a form, and
// the named resources the descriptions are kept in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rtl/exceptions.h"

namespace vcl {

class TComponent;
class TForm;

// Stores the description TEXT under NAME (the form class name in upper case, "TFORM1").
void RegisterFormResource(const std::string& name, std::string text);
// The description registered under NAME (case-insensitive), or nullptr.
const std::string* FindFormResource(std::string_view name);

// Reads TEXT into FORM: the root object must be of FORM's class; every nested object is
// constructed (owner: the form, parent: the enclosing object), named (filling the form's
// published field of that name) and given its properties in order; component references are
// resolved at the end. Raises rtl::EReadError "Line L, column C: ..." for an unknown class,
// property or handler, a bad value or a syntax error. Does not run Loaded (TForm does that).
// Returns the components read, in description order (the form first).
std::vector<TComponent*> ReadFormDescription(TForm& form, std::string_view text);

}  // namespace vcl
