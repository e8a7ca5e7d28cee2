// The restart warning dialog's form resource (TReboot).
#pragma once

#include "toolkit/FormResource.h"

namespace tarvo {

const toolkit::FormResource& RebootLayout();

}  // namespace tarvo
