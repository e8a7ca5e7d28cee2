// How --drive names a drive, and the lines of the progress display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>

#include "workflow/UpdateProgressLines.h"
#include "workflow/UpdateTargets.h"

namespace tarvo {
namespace {

DriveRecord Record(const char* root, int adapter, int path, int target, int lun) {
  DriveRecord r{};
  const std::size_t n = std::min(std::strlen(root), sizeof r.rootPath - 1);
  std::memcpy(r.rootPath, root, n);
  r.adapter = static_cast<std::int16_t>(adapter);
  r.path = static_cast<std::int16_t>(path);
  r.target = static_cast<std::int16_t>(target);
  r.lun = static_cast<std::int16_t>(lun);
  return r;
}

TEST(NamesDrive, DeviceLetterOrAddress) {
  const DriveRecord linux0 = Record("sr0", 0, 0, 0, 0);
  const DriveRecord linux10 = Record("s10", 3, 0, 1, 0);
  const DriveRecord letter = Record("F:\\", 1, 0, 12, 0);
  const DriveRecord aspi = Record("", 2, 0, 5, 1);
  const struct {
    const char* name;
    const DriveRecord& record;
    bool names;
  } cases[] = {
      {"/dev/sr0", linux0, true},
      {"sr0", linux0, false},
      {"/dev/sr1", linux0, false},
      {"/dev/sr10", linux10, true},
      {"/dev/sr1", linux10, false},
      {"F:", letter, true},
      {"f:", letter, true},
      {"F:\\", letter, true},
      {"F", letter, false},
      {"G:", letter, false},
      {"1-0-12-0", letter, true},
      {"1:0:12:0", letter, true},
      {"1-0-12", letter, false},
      {"1-0-12-0-0", letter, false},
      {"1-0-2-0", letter, false},
      {"2-0-5-1", aspi, true},
      {"", aspi, false},
      {"3-0-1-0", linux10, true},
      {"99999-0-1-0", linux10, false},
  };
  for (const auto& c : cases) EXPECT_EQ(NamesDrive(c.name, c.record), c.names) << c.name;
}

TEST(UpdateProgressLines, PlainLinesAtEachStepAndEveryTenth) {
  std::ostringstream out;
  UpdateProgressLines lines(out, false);
  lines.Begin({"/dev/sr0", "E:"}, "starting");
  lines.Show(0, "writing", 4);
  lines.Show(0, "writing", 8);   // still the first tenth: nothing
  lines.Show(0, "writing", 31);  // 10, 20 and 30 were passed
  lines.Show(1, "identify", -1);
  lines.Show(0, "writing", 5);  // a new pass from block 0
  lines.Show(0, "committing", -1);
  lines.Show(0, "committing", -1);
  lines.Show(1, "writing", 24);  // first seen at 24 %: from 0 %
  EXPECT_EQ(out.str(),
            "/dev/sr0  starting\n"
            "E:        starting\n"
            "/dev/sr0  writing 0 %\n"
            "/dev/sr0  writing 10 %\n"
            "/dev/sr0  writing 20 %\n"
            "/dev/sr0  writing 30 %\n"
            "E:        identify\n"
            "/dev/sr0  writing 0 %\n"
            "/dev/sr0  committing\n"
            "E:        writing 0 %\n"
            "E:        writing 10 %\n"
            "E:        writing 20 %\n");
}

TEST(UpdateProgressLines, LiveLinesRewrittenInPlace) {
  std::ostringstream out;
  UpdateProgressLines lines(out, true);
  lines.Begin({"E:", "F:"}, "starting");
  lines.Show(1, "writing", 45);
  lines.Show(1, "writing", 45);  // unchanged: not drawn again
  lines.End();
  EXPECT_EQ(out.str(),
            "\r\x1b[KE:  starting\n\r\x1b[KF:  starting\n"
            "\x1b[2A\r\x1b[KE:  starting\n\r\x1b[KF:  writing 45 %\n");
}

}  // namespace
}  // namespace tarvo
