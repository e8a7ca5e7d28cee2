// The plain message box (caption, text, error icon, OK) of the platform.
// The window toolkit serves it once it runs (it sets the handler of the
// context in force, Context.h); until then it goes to stderr.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tarvo::platform {

inline constexpr std::uint32_t kMbOk = 0x0;
inline constexpr std::uint32_t kMbIconError = 0x10;

using MessageBoxHandler =
    std::function<int(const std::string& text, const std::string& caption, std::uint32_t flags)>;

// Shows a message box and returns the button pressed (1 = OK).
int ShowMessageBox(const std::string& text, const std::string& caption, std::uint32_t flags);

}  // namespace tarvo::platform
