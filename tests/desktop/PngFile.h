// Writes the desktop tests' screenshots as PNG files.
#pragma once

#include <string>

#include "platform/ui/fltk/WindowCapture.h"

namespace tarvo::test {

// Throws std::runtime_error when the file cannot be written.
void WritePng(const std::string& path, const platform::ui::fltk::RgbImage& image);

}  // namespace tarvo::test
