// The update confirmation dialog's form resource (TUpdateCfm).
#pragma once

#include "toolkit/FormResource.h"

namespace tarvo {

const toolkit::FormResource& UpdateCfmLayout();

}  // namespace tarvo
