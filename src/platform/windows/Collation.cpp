// Text comparison on Windows: CompareStringA in the user's default locale,
// with no flags (case-sensitive).
#include "platform/Collation.h"

#include <cstring>

#include "platform/windows/WindowsApi.h"

namespace tarvo::platform {

// The user's locale is a setting of the system, read at every comparison.
void UseEnvironmentCollation() {}

int CompareText(const char* a, const char* b) {
  switch (::CompareStringA(LOCALE_USER_DEFAULT, 0, a, -1, b, -1)) {
    case CSTR_LESS_THAN:
      return -1;
    case CSTR_EQUAL:
      return 0;
    case CSTR_GREATER_THAN:
      return 1;
    default:
      break;
  }
  // The comparison itself failed (an unknown locale): byte order instead.
  int r = std::strcmp(a, b);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

}  // namespace tarvo::platform
