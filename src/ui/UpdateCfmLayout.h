// The update confirmation dialog's form resource (TUpdateCfm).
#pragma once

#include "platform/ui/FormResource.h"

namespace tarvo {

const platform::ui::FormResource& UpdateCfmLayout();

}  // namespace tarvo
