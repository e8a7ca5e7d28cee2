// What the program has done to the machine that its user must learn even when
// the program ends without a dialog to show it: the outcome of each firmware
// write. A run that ends on a request to end held through a write prints
// these lines (where the front-end shows such things: the restored terminal,
// standard error), as does a front-end that ends the program on such a
// request by its signal.
#pragma once

#include <string>

namespace tarvo::platform {

// From any thread; one line, without its line feed. A later notice about the
// same subject (a drive) replaces the earlier one in its place: the last word
// about a drive counts.
void SetOutcomeNotice(const std::string& subject, const std::string& line);
// Every line so far, each with its line feed; empty when there is none.
std::string OutcomeNotices();
void ClearOutcomeNotices();

}  // namespace tarvo::platform
