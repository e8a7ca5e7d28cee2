// Compares a form's window as the desktop front-end draws it with its design:
// the window's client size, each control's widget against the model, and the
// controls' places against the form resource (auto-size labels: their size
// measured with the real font and the edge their alignment keeps).
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/ui/Form.h"
#include "platform/ui/FormResource.h"
#include "platform/ui/fltk/FltkBackend.h"

namespace tarvo::test {

// One line per difference; empty when window, model and design agree.
// `placedByProgram` names labels the program moves at run time.
std::vector<std::string> LayoutDifferences(platform::ui::fltk::FltkBackend& backend,
                                           const platform::ui::Form& form,
                                           const platform::ui::FormResource& design,
                                           const std::set<std::string>& placedByProgram = {});

}  // namespace tarvo::test
