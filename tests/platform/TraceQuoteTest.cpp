// Transcript lines stay valid JSON whatever bytes a text holds: UTF-8 is kept
// as it is, control characters and bytes that are not UTF-8 (a real drive's
// inquiry text in a code page) are escaped.
#include <gtest/gtest.h>

#include <string>

#include "platform/Trace.h"
#include "platform/Utf8Sequence.h"

namespace tarvo::platform {
namespace {

struct QuoteCase {
  const char* name;
  std::string text;
  std::string quoted;
};

void PrintTo(const QuoteCase& c, std::ostream* os) {
  *os << c.name;
}

const QuoteCase kCases[] = {
    {"Ascii", "ORVA    ", "\"ORVA    \""},
    {"ControlCharacters", "a\nb\x1b[0m\x7f", "\"a\\nb\\u001b[0m\x7f\""},
    {"Utf8Kept", "\xe5\x85\x89\xe7\xa2\x9f", "\"\xe5\x85\x89\xe7\xa2\x9f\""},
    {"CodePageByte", "CD\xe9", "\"CD\\u00e9\""},
    {"StrayContinuation", "\x80x", "\"\\u0080x\""},
    {"CutShort", "ab\xe5\x85", "\"ab\\u00e5\\u0085\""},
    {"Overlong", "\xc0\xaf", "\"\\u00c0\\u00af\""},
    {"Surrogate", "\xed\xa0\x80", "\"\\u00ed\\u00a0\\u0080\""},
    {"BeyondUnicode", "\xf4\x90\x80\x80", "\"\\u00f4\\u0090\\u0080\\u0080\""},
    {"LargestCharacter", "\xf4\x8f\xbf\xbf", "\"\xf4\x8f\xbf\xbf\""},
};

class TraceQuote : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(TraceQuote, GivesValidJsonText) {
  EXPECT_EQ(TraceLine::Quote(GetParam().text), GetParam().quoted);
}

INSTANTIATE_TEST_SUITE_P(Texts, TraceQuote, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<QuoteCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tarvo::platform
