// The restart warning dialog's form resource (TReboot).
#pragma once

#include "platform/ui/FormResource.h"

namespace tarvo {

const platform::ui::FormResource& RebootLayout();

}  // namespace tarvo
