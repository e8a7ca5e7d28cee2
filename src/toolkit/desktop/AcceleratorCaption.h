// Button captions with an accelerator, as the window system reads them:
// "&Update" shows "Update" with the U underlined and Alt+U presses the button;
// "&&" shows one "&".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvo::toolkit::desktop {

struct AcceleratorCaption {
  std::string text;                           // what is shown
  std::size_t underline = std::string::npos;  // byte offset of the underlined character
  std::size_t underlineLength = 0;            // its length in bytes
  char key = 0;                               // lower-case ASCII key; 0 when none
};

AcceleratorCaption ParseAccelerator(std::string_view caption);

}  // namespace tarvo::toolkit::desktop
