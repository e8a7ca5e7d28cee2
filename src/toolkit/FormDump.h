// A form's model as plain text: the form's settings and the control that
// takes the focus when it opens, then one line per control (nested controls
// indented under their parent) with kind, position, size, text, font and the
// settings of its kind, then the bound events. Used to review layouts and to
// compare them with approved copies.
#pragma once

#include <string>

namespace tarvo::toolkit {

class Form;

std::string DumpForm(const Form& form);

}  // namespace tarvo::toolkit
