// The form resource of the restart dialog shown after a successful update in
// visual style 1 (TRebootZEMO).
#pragma once

#include "platform/ui/FormResource.h"

namespace tarvo {

const platform::ui::FormResource& RebootZemoLayout();

}  // namespace tarvo
