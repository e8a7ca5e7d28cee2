// Compares a form's window as the desktop front-end draws it with its design:
// the window's client size, each control's widget against the model, and the
// controls' places against the form resource (auto-size labels: their size
// measured with the real font and the edge their alignment keeps).
#pragma once

#include <set>
#include <string>
#include <vector>

#include "toolkit/Form.h"
#include "toolkit/FormResource.h"
#include "toolkit/desktop/FltkBackend.h"

namespace tarvo::test {

// One line per difference; empty when window, model and design agree.
// `placedByProgram` names labels the program moves at run time.
std::vector<std::string> LayoutDifferences(toolkit::desktop::FltkBackend& backend,
                                           const toolkit::Form& form,
                                           const toolkit::FormResource& design,
                                           const std::set<std::string>& placedByProgram = {});

}  // namespace tarvo::test
