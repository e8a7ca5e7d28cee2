// The one writer of the programs' JSON documents: always valid JSON, keys in
// the order given, whatever bytes the drives and the package hold.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/JsonWriter.h"

namespace tarvo::platform {
namespace {

TEST(JsonWriter, QuotesEveryTextAsValidJson) {
  const struct {
    std::string text;
    const char* json;
  } cases[] = {
      {"ORVA    ", R"("ORVA    ")"},
      {"say \"hi\"\\", R"("say \"hi\"\\")"},
      {std::string("a\nb\x01\x7f", 5), R"("a\u000ab\u0001\u007f")"},
      {"\xE6\x97\xA5", "\"\xE6\x97\xA5\""},              // valid UTF-8 passes through
      {"\xA4\xE9", "\"\xC2\xA4\xC3\xA9\""},              // a code-page text: Latin-1 characters
      {"\xE6\x97", "\"\xC3\xA6\xC2\x97\""},              // a sequence cut short
      {"\xED\xA0\x80", "\"\xC3\xAD\xC2\xA0\xC2\x80\""},  // no surrogates in UTF-8
  };
  for (const auto& c : cases) {
    const std::string out = JsonWriter::Quote(c.text);
    EXPECT_EQ(out, c.json);
    EXPECT_TRUE(nlohmann::json::accept(out)) << out;
  }
}

TEST(JsonWriter, WritesNestedDocumentsIndentedInTheOrderGiven) {
  JsonWriter w;
  w.BeginObject();
  w.Field("b", 1).Field("a", "x").Key("none").Null().Key("empty").BeginArray().EndArray();
  w.Key("list").BeginArray().Int(-2).Bool(true).BeginObject().EndObject().EndArray();
  w.Key("seconds").Milli(12345).Key("small").Milli(-7).Key("text").StringOrNull("");
  w.EndObject();
  const std::string out = w.Take();
  EXPECT_EQ(out,
            "{\n"
            "  \"b\": 1,\n"
            "  \"a\": \"x\",\n"
            "  \"none\": null,\n"
            "  \"empty\": [],\n"
            "  \"list\": [\n"
            "    -2,\n"
            "    true,\n"
            "    {}\n"
            "  ],\n"
            "  \"seconds\": 12.345,\n"
            "  \"small\": -0.007,\n"
            "  \"text\": null\n"
            "}\n");
  const nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(out);
  EXPECT_EQ(parsed.begin().key(), "b");
  EXPECT_DOUBLE_EQ(parsed.at("seconds").get<double>(), 12.345);
  EXPECT_EQ(w.Take(), "") << "the writer starts afresh";
}

}  // namespace
}  // namespace tarvo::platform
