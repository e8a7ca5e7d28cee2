/*
 * Checks that CompareText orders byte by byte under the C collation locale and returns exactly −1,
 * 0 or 1.
 */
#include "platform/Collation.h"

#include <gtest/gtest.h>

#include <clocale>

namespace tarvo::platform {
namespace {

TEST(Collation, CLocaleOrdersDigitsBeforeCapitalsAndIsCaseSensitive) {
  // LC_COLLATE is set for the whole process; under "C", '7' sorts before 'B', capitals sort before
  // lower case, and a longer string with trailing blanks sorts after its prefix.
  std::setlocale(LC_COLLATE, "C");
  struct Case {
    const char* a;
    const char* b;
    int expected;
  } cases[] = {
      {"B100", "B1ZZ", -1}, {"B1ZZ", "B1ZZ", 0}, {"7Q2C", "B100", -1},
      {"b100", "B100", 1},  {"", "B100", -1},    {"ORVA    ", "ORVA", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(CompareText(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

}  // namespace
}  // namespace tarvo::platform
