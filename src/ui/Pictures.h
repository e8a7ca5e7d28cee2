// The system's own pictures, embedded from the assets folder at build time.
#pragma once

#include "toolkit/Picture.h"

namespace tarvo {

toolkit::Picture WarningPicture();      // 29 x 33
toolkit::Picture InformationPicture();  // 29 x 33
toolkit::Picture UpdateGlyph();         // two states side by side, 36 x 18

}  // namespace tarvo
