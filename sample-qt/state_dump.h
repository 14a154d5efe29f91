// The state dump, with the names and values of the platform's sample: the form and the focus,
// then the controls in creation order, one NAME=VALUE line each, then an empty line.
#pragma once

#include <string>

namespace sample_qt {

class TForm1;

std::string StateDump(const TForm1& form);

}  // namespace sample_qt
