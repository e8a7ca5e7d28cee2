// Writes the desktop tests' screenshots as PNG files.
#pragma once

#include <string>

#include "toolkit/desktop/WindowCapture.h"

namespace tarvo::test {

// Throws std::runtime_error when the file cannot be written.
void WritePng(const std::string& path, const toolkit::desktop::RgbImage& image);

}  // namespace tarvo::test
