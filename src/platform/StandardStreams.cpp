#include "platform/StandardStreams.h"

#include <cstdio>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace tarvo::platform {

namespace {
bool IsTerminal(std::FILE* stream) {
#if defined(_WIN32)
  return ::_isatty(::_fileno(stream)) != 0;
#else
  return ::isatty(::fileno(stream)) == 1;
#endif
}
}  // namespace

bool StandardInputIsTerminal() {
  return IsTerminal(stdin);
}

bool StandardErrorIsTerminal() {
  return IsTerminal(stderr);
}

}  // namespace tarvo::platform
