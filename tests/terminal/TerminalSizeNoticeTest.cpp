// The line shown instead of windows that do not fit the terminal.
#include <gtest/gtest.h>

#include "toolkit/terminal/TerminalSizeNotice.h"

namespace tarvo::toolkit::terminal {
namespace {

TEST(TerminalSizeNotice, OnlyWhenEitherWayIsShort) {
  const struct {
    Size have;
    Size need;
    const char* notice;
  } cases[] = {
      {{80, 15}, {80, 15}, ""},
      {{100, 30}, {80, 15}, ""},
      {{79, 30},
       {80, 15},
       "The terminal is too small: the window needs 80 x 15, this one is 79 x 30. Enlarge it to "
       "go on."},
      {{100, 14},
       {80, 15},
       "The terminal is too small: the window needs 80 x 15, this one is 100 x 14. Enlarge it to "
       "go on."},
  };
  for (const auto& c : cases) EXPECT_EQ(TerminalSizeNotice(c.have, c.need), c.notice);
}

}  // namespace
}  // namespace tarvo::toolkit::terminal
