// What a catch-all block caught, in the system log. Such a block keeps the
// program going past an error it cannot name in advance; the line keeps that
// error from vanishing without a word. The line goes to the system log, never
// to the run's trace, so a recorded run reads the same as before.
#pragma once

#include <string>
#include <string_view>

namespace tarvo::toolkit {

// The message of the exception being handled, or "an error of unknown type"
// when it is not a std::exception. Call only inside a catch block.
std::string CaughtErrorText();

// Writes "error caught in WHERE: MESSAGE; THEN" to the system log, THEN
// saying what the program does about it. Call only inside a catch block.
// Throws nothing: it is called where nothing may escape.
void LogCaughtError(std::string_view where, std::string_view then) noexcept;

}  // namespace tarvo::toolkit
