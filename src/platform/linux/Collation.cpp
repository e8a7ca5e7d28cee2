/*
 * Collates by the environment's locale once UseEnvironmentCollation has set LC_COLLATE;
 * CompareText folds strcoll's result to -1, 0 or 1.
 */
#include "platform/Collation.h"

#include <clocale>
#include <cstring>

namespace tarvo::platform {

void UseEnvironmentCollation() {
  std::setlocale(LC_COLLATE, "");
}

int CompareText(const char* a, const char* b) {
  int r = std::strcoll(a, b);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

}  // namespace tarvo::platform
