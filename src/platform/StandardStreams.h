// Whether the program's standard streams are a terminal: a person who can
// answer a question (input), a screen where a line can be rewritten in
// place (error).
#pragma once

namespace tarvo::platform {

bool StandardInputIsTerminal();
bool StandardErrorIsTerminal();

}  // namespace tarvo::platform
