/*
 * On Windows only, attaches to the console of the starting process and reopens onto it whichever
 * of stdout and stderr has no handle.
 */
#include "platform/ParentConsole.h"

#if defined(_WIN32)
#include <cstdio>

#include "platform/windows/WindowsApi.h"
#endif

namespace tarvo::platform {

void UseParentConsole() {
#if defined(_WIN32)
  const bool outRedirected = ::GetStdHandle(STD_OUTPUT_HANDLE) != nullptr;
  const bool errRedirected = ::GetStdHandle(STD_ERROR_HANDLE) != nullptr;
  // Nothing changes when both have handles or no parent console can be attached.
  if ((outRedirected && errRedirected) || !::AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (!outRedirected) std::freopen("CONOUT$", "w", stdout);
  if (!errRedirected) std::freopen("CONOUT$", "w", stderr);
#endif
}

}  // namespace tarvo::platform
