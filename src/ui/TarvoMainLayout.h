// The main window's form resource: its controls in declared order with their
// places, fonts, colours and events. The window class TTarvoMain builds
// itself from it and connects cboDrivesChange, cmdUpdateClick, cmdCloseClick,
// tmrTimer, FormShow and FormDestroy. The design texts are placeholders that
// the construction replaces.
#pragma once

#include "toolkit/FormResource.h"

namespace tarvo {

const toolkit::FormResource& TarvoMainLayout();

}  // namespace tarvo
