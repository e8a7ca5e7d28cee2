// Text comparison on Windows goes through CompareStringA in the user's
// locale: the revision texts of a package order as plain characters, and the
// comparison is case-sensitive.
#include <gtest/gtest.h>

#include "platform/Collation.h"

namespace tarvo::platform {
namespace {

TEST(Win32Collation, OrdersRevisionsAndInquiryTexts) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  } cases[] = {
      // Equal length, digits and capitals: character order, digits first.
      {"B100", "B1ZZ", -1},
      {"B1ZZ", "B1ZZ", 0},
      {"7Q2C", "B100", -1},
      {"B200", "B1ZZ", 1},
      {"1.00", "1.00", 0},
      // Case-sensitive: not equal, whatever the order of the locale.
      {"ORVA", "ORVA", 0},
      {"", "B100", -1},
      {"ORVA    ", "ORVA", 1},
      {"CD-RW  QMZ418T  ", "CD-RW  QMZ418T  ", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareText(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    EXPECT_EQ(CompareText(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
  }
  EXPECT_NE(CompareText("b100", "B100"), 0);
  EXPECT_NE(CompareText("orva", "ORVA"), 0);
}

TEST(Win32Collation, TheEnvironmentChangesNothing) {
  UseEnvironmentCollation();
  EXPECT_EQ(CompareText("B100", "B1ZZ"), -1);
}

}  // namespace
}  // namespace tarvo::platform
