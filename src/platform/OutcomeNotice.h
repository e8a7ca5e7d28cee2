// What the program has done to the machine that its user must learn even when
// the program is ended before it can show it: the outcome of each firmware
// write. A front-end that ends the program on a held end request (Ctrl-C
// while a write runs) prints these lines on the restored terminal.
#pragma once

#include <string>

namespace tarvo::platform {

// From any thread; one line, without its line feed.
void AddOutcomeNotice(const std::string& line);
// Every line so far, each with its line feed; empty when there is none.
std::string OutcomeNotices();
void ClearOutcomeNotices();

}  // namespace tarvo::platform
