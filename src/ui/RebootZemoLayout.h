// The form resource of the restart dialog shown after a successful update in
// visual style 1 (TRebootZEMO).
#pragma once

#include "toolkit/FormResource.h"

namespace tarvo {

const toolkit::FormResource& RebootZemoLayout();

}  // namespace tarvo
