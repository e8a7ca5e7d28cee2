#include "platform/StandardStreams.h"

#include <cstdio>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace tarvo::platform {

namespace {
bool IsTerminal(std::FILE* stream) {
#if defined(_WIN32)
  // _isatty is true for every character device, NUL among them (a scheduled
  // task's input); only a console answers GetConsoleMode.
  const intptr_t handle = ::_get_osfhandle(::_fileno(stream));
  DWORD mode = 0;
  return handle != -1 && ::GetConsoleMode(reinterpret_cast<HANDLE>(handle), &mode) != 0;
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
