/*
 * Checks how ParseDescription reads a package description written as JSON and how it refuses bad
 * input. Every test goes through Parse, which fixes the description's name, used as the prefix of
 * error messages, and the folder that relative image paths are joined to. The refusal test runs a
 * table of inputs that must each throw PackError with a one-line message containing a given
 * fragment. The reading test parses one full example and checks the fields, the optional parts and
 * the resolved paths.
 */
#include <gtest/gtest.h>

#include <string>

#include "PackError.h"
#include "PackageDescription.h"

namespace tarvo::pack {
namespace {

// The name "pkg.json" shows up at the front of refusals, and "/firmware" is the folder a relative
// "file" is joined to, as ReadsTheExampleShape checks.
PackageDescription Parse(const std::string& json) {
  return ParseDescription(json, "pkg.json", "/firmware");
}

// Refusals name the description and where in it the problem lies.
TEST(PackageDescription, RefusesWhatTheProgramCouldNotUse) {
  // The image object is left without its closing brace so each case can append further keys before
  // closing it, or close it with "}" as the five-image case does.
  const std::string image = R"({"file": "fw.bin", "new_fw": "B1ZZ")";
  // Each case gives a label for failure output, the input and a fragment that must appear in the
  // message. Fragments often include the path of the offending key, such as
  // images[0].rules[1].product, with indexes counted from zero.
  struct Case {
    const char* what;
    std::string json;
    std::string message;  // expected part of the error line
  } cases[] = {
      {"trailing comma", R"({"title": "x",})",
       "pkg.json: malformed JSON: parse error at line 1, column 15"},
      {"missing comma on line 3", "{\n  \"title\": \"x\"\n  \"model\": \"y\"\n}",
       "malformed JSON: parse error at line 3, column 9"},
      {"empty file", "", "malformed JSON"},
      {"not an object", "[]", "top level: expected an object"},
      {"misspelled key", R"({"titel": "x"})", "pkg.json: titel: unknown key"},
      {"title too long", R"({"title": ")" + std::string(64, 'T') + "\"}",
       "title: \"" + std::string(64, 'T') + "\" is 64 characters long; the field holds at most 63"},
      {"programmer too long", R"({"programmer": ")" + std::string(21, 'P') + "\"}", "at most 20"},
      {"model too long", R"({"model": ")" + std::string(65, 'M') + "\"}", "at most 64"},
      {"text not a string", R"({"date": 2004})", "date: expected a string, got number"},
      {"NUL in a text", R"({"phone": "12\u00003"})", "phone: text contains a NUL character"},
      {"setting of two characters", R"({"settings": {"WARNING": "12"}})",
       "settings.WARNING: a setting is one character"},
      {"empty setting", R"({"settings": {"WARNING": ""}})", "a setting is one character"},
      {"setting number above 9", R"({"settings": {"LANGUAGE": 10}})",
       "settings.LANGUAGE: a number must be 0 to 9"},
      {"setting of another type", R"({"settings": {"REBOOT": true}})",
       "settings.REBOOT: expected a one-character string"},
      {"HOW_MANY_BIN given", R"({"settings": {"HOW_MANY_BIN": "1"}})",
       "settings.HOW_MANY_BIN: follows from \"images\""},
      {"unknown setting", R"({"settings": {"COLOUR": "1"}})", "settings.COLOUR: unknown setting"},
      {"five images",
       R"({"images": [)" + image + "}," + image + "}," + image + "}," + image + "}," + image +
           "}]}",
       "images: more than four images (5)"},
      {"image without file", R"({"images": [{"new_fw": "B1ZZ"}]})",
       "images[0]: \"file\" is missing"},
      {"image without new_fw", R"({"images": [{"file": "fw.bin"}]})",
       "images[0]: \"new_fw\" is missing"},
      {"new_fw of three", R"({"images": [{"file": "fw.bin", "new_fw": "B1Z"}]})",
       "images[0].new_fw: NEW_FW must be exactly four characters, got \"B1Z\""},
      {"new_fw of five", R"({"images": [{"file": "fw.bin", "new_fw": "B1ZZZ"}]})",
       "exactly four characters"},
      {"negative start", R"({"images": [)" + image + R"(, "start": -2048}]})",
       "images[0].start: a start offset cannot be negative"},
      {"start as text", R"({"images": [)" + image + R"(, "start": "0"}]})",
       "images[0].start: expected a whole number"},
      {"nine rules", R"({"images": [)" + image + R"(, "rules": [{},{},{},{},{},{},{},{},{}]}]})",
       "images[0].rules: more than eight rules (9)"},
      {"low revision of five", R"({"images": [)" + image + R"(, "rules": [{"low": "B1000"}]}]})",
       "images[0].rules[0].low: \"B1000\" is 5 characters long; the field holds at most 4"},
      {"vendor of nine", R"({"images": [)" + image + R"(, "rules": [{"vendor": "ORVA     X"}]}]})",
       "images[0].rules[0].vendor"},
      {"product of seventeen",
       R"({"images": [)" + image + R"(, "rules": [{}, {"product": "CD-RW  QMZ418T  X"}]}]})",
       "images[0].rules[1].product"},
      {"unknown rule key", R"({"images": [)" + image + R"(, "rules": [{"revision": "B100"}]}]})",
       "images[0].rules[0].revision: unknown key"},
      {"unknown image key", R"({"images": [)" + image + R"(, "size": 4096}]})",
       "images[0].size: unknown key"},
  };
  // A case passes only if Parse throws PackError. Any other exception escapes the loop and gtest
  // fails the whole test, while an accepted input is recorded by ADD_FAILURE and the loop goes on
  // to the next case.
  for (const Case& c : cases) {
    try {
      Parse(c.json);
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const PackError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
      // No line feed may appear anywhere in the message, so each refusal stays one line even for
      // multi-line input such as the missing-comma case.
      EXPECT_EQ(message.find('\n'), std::string::npos) << c.what << ": " << message;
    }
  }
}

// Parses a description that uses most keys at once: settings given as strings and as a number, and
// two images. The first image has a start and two rules; the second has an absolute path and
// neither.
TEST(PackageDescription, ReadsTheExampleShape) {
  const PackageDescription d = Parse(R"({
    "programmer": "[Tarvo]", "title": "Flash Program for ORVA CD-RW  QMZ418T",
    "settings": {"VISUAL_STYLE": "1", "LANGUAGE": 2, "WARNING": "A", "CHKDISC": " "},
    "images": [{"file": "fw1.bin", "new_fw": "B1ZZ", "start": 0,
                "rules": [{"low": "B100", "high": "B1ZZ", "vendor": "ORVA    ",
                           "product": "CD-RW  QMZ418T  "}, {"high": "7Q2C"}]},
               {"file": "/abs/fw2.bin", "new_fw": "N/A "}]})");
  EXPECT_EQ(d.programmer, "[Tarvo]");
  EXPECT_FALSE(d.model.has_value());  // left out: keeps the shipped text
  ASSERT_EQ(d.settings.size(), 4u);
  std::string values;
  // Settings are joined into one string and searched, so the checks hold whatever order the parser
  // stores them in. LANGUAGE given as the number 2 comes back as the text "2", and CHKDISC keeps
  // its single blank.
  for (const SettingValue& s : d.settings)
    values += std::string(s.entry->key) + "=" + s.value + ";";
  EXPECT_NE(values.find("VISUAL_STYLE=1;"), std::string::npos);
  EXPECT_NE(values.find("LANGUAGE=2;"), std::string::npos);
  EXPECT_NE(values.find("WARNING=A;"), std::string::npos);
  EXPECT_NE(values.find("CHKDISC= ;"), std::string::npos);
  ASSERT_TRUE(d.images.has_value());
  ASSERT_EQ(d.images->size(), 2u);
  const ImageDescription& one = (*d.images)[0];
  EXPECT_EQ(one.file, std::filesystem::path("/firmware/fw1.bin"));  // relative to the folder
  // start was given as 0, so it holds a value; the second image leaves it out and has none, which
  // keeps an explicit zero apart from an absent offset.
  EXPECT_EQ(one.start, 0);
  ASSERT_EQ(one.rules.size(), 2u);
  EXPECT_EQ(one.rules[0].product, "CD-RW  QMZ418T  ");
  EXPECT_EQ(one.rules[1].low, "");  // fields left out are empty
  EXPECT_EQ(one.rules[1].high, "7Q2C");
  const ImageDescription& two = (*d.images)[1];
  // An absolute "file" is kept as it is rather than joined to the folder.
  EXPECT_EQ(two.file, std::filesystem::path("/abs/fw2.bin"));
  EXPECT_FALSE(two.start.has_value());
  EXPECT_TRUE(two.rules.empty());
}

}  // namespace
}  // namespace tarvo::pack
