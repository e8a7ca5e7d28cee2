/*
 * Maps each ModalResult to a short display name, such as "OK" for kOk.
 */
#include "toolkit/ModalResult.h"

namespace tarvo::toolkit {

std::string_view ModalResultName(ModalResult r) {
  switch (r) {
    case ModalResult::kNone:
      return "None";
    case ModalResult::kOk:
      return "OK";
    case ModalResult::kCancel:
      return "Cancel";
    case ModalResult::kAbort:
      return "Abort";
    case ModalResult::kRetry:
      return "Retry";
    case ModalResult::kIgnore:
      return "Ignore";
    case ModalResult::kYes:
      return "Yes";
    case ModalResult::kNo:
      return "No";
  }
  // Reached only for a value outside the listed enumerators, such as an integer cast to
  // ModalResult.
  return "?";
}

}  // namespace tarvo::toolkit
