/*
 * Decides whether a re-identified drive confirms an update, and words the failure when it does
 * not. Every revision is first passed through RevisionText. That applies to the drive's fixed-size
 * record field, the revision saved before the download and the image's new revision alike. Each is
 * cut to four characters, stopped at a NUL and stripped of trailing blanks, so the checks and the
 * quoted texts all use the same trimmed form.
 */
#include "workflow/UpdateConfirmation.h"

#include <algorithm>
#include <cstring>

namespace tarvo {

namespace {

// At most four characters, up to the first NUL, without trailing blanks.
std::string_view RevisionText(std::string_view text) {
  text = text.substr(0, std::min<std::size_t>(text.size(), 4));
  // find gives npos when there is no NUL, and min then keeps the whole text.
  text = text.substr(0, std::min(text.size(), text.find('\0')));
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string_view Reported(const DriveRecord& after) {
  return RevisionText(
      std::string_view(after.revision, strnlen(after.revision, sizeof after.revision)));
}

}  // namespace

bool ReportsRevision(const DriveRecord& after, std::string_view newFw) {
  const std::string_view expected = RevisionText(newFw);
  return !expected.empty() && Reported(after) == expected;
}

std::string NotConfirmedResult(const DriveRecord& after, std::string_view revisionBefore,
                               std::string_view newFw, bool answered) {
  if (!answered) return "failed: the drive does not answer after the download";
  const std::string_view now = Reported(after);
  if (now.empty()) return "failed: the drive reports no revision after the download";
  // Both sides are trimmed, so a record holding "B10 " still matches a saved "B10" and counts as
  // unchanged.
  if (now == RevisionText(revisionBefore))
    return "failed: the drive still reports revision " + std::string(now) + " after the download";
  return "failed: the drive reports revision " + std::string(now) + " after the download, not " +
         std::string(RevisionText(newFw));
}

}  // namespace tarvo
