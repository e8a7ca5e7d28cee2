// JSON strings of the listing: always valid JSON, whatever bytes the drives
// and the package hold.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "workflow/JsonText.h"

namespace tarvo {
namespace {

TEST(JsonString, EscapesAndKeepsEveryTextReadable) {
  const struct {
    std::string text;
    const char* json;
  } cases[] = {
      {"ORVA    ", R"("ORVA    ")"},
      {"say \"hi\"\\", R"("say \"hi\"\\")"},
      {std::string("a\nb\x01", 4), R"("a\u000ab\u0001")"},
      {"\xE6\x97\xA5", "\"\xE6\x97\xA5\""},              // valid UTF-8 passes through
      {"\xA4\xE9", "\"\xC2\xA4\xC3\xA9\""},              // a code-page text: Latin-1 characters
      {"\xE6\x97", "\"\xC3\xA6\xC2\x97\""},              // a sequence cut short
      {"\xED\xA0\x80", "\"\xC3\xAD\xC2\xA0\xC2\x80\""},  // no surrogates in UTF-8
  };
  for (const auto& c : cases) {
    const std::string out = JsonString(c.text);
    EXPECT_EQ(out, c.json);
    EXPECT_TRUE(nlohmann::json::accept(out)) << out;
  }
}

}  // namespace
}  // namespace tarvo
