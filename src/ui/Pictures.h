// The system's own pictures, embedded from the assets folder at build time.
#pragma once

#include "platform/ui/Picture.h"

namespace tarvo {

platform::ui::Picture WarningPicture();      // 29 x 33
platform::ui::Picture InformationPicture();  // 29 x 33
platform::ui::Picture UpdateGlyph();         // two states side by side, 36 x 18

}  // namespace tarvo
