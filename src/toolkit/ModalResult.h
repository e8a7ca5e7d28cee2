// The result a modal form or message dialog ends with.
#pragma once

#include <string_view>

namespace tarvo::toolkit {

enum class ModalResult {
  kNone = 0,
  kOk = 1,
  kCancel = 2,
  kAbort = 3,
  kRetry = 4,
  kIgnore = 5,
  kYes = 6,
  kNo = 7,
};

std::string_view ModalResultName(ModalResult r);  // "None", "OK", "Cancel", ...

}  // namespace tarvo::toolkit
