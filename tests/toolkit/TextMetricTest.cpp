#include <gtest/gtest.h>

#include "toolkit/TextMetric.h"
#include "toolkit/Utf8.h"

namespace tarvo::toolkit {
namespace {

Font MakeFont(const char* face, int height, bool bold) {
  Font f;
  f.name = face;
  f.height = height;
  f.style.bold = bold;
  return f;
}

TEST(FixedMetric, MeasuresByCellsLinesAndBold) {
  struct Case {
    const char* text;
    int height;
    bool bold;
    Size expected;
  } cases[] = {
      {"", 11, false, {0, 13}},               // an empty label keeps one line's height
      {"To", 11, false, {12, 13}},            // cell (11 + 1) / 2 = 6
      {"XXXX", 11, true, {28, 13}},           // bold: one pixel more per character
      {"XXXX", 13, false, {28, 15}},          // cell 7
      {"\xe5\x88\xb0", 11, false, {12, 13}},  // a wide character: two cells
      {"\xe3\x80\x80"
       "a",
       12,
       false,
       {18, 14}},                         // ideographic space is wide
      {"ab\nabcd", 11, false, {24, 26}},  // widest line, two lines
      {"a\n", 11, false, {6, 26}},        // a trailing line feed opens a line
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FixedMetricMeasure(c.text, MakeFont("MS Sans Serif", c.height, c.bold)), c.expected)
        << c.text;
  }
}

// The forms' designed label sizes: an 11-pixel "Arial" line is 14 pixels
// high, the other faces' 13.
TEST(FixedMetric, LineHeightFollowsTheFace) {
  struct Case {
    const char* face;
    int height;
    bool bold;
    int lineHeight;
  } cases[] = {
      {"MS Sans Serif", 11, false, 13}, {"Tahoma", 11, true, 13},
      {"Verdana", 11, true, 13},        {"MS Gothic", 11, false, 13},
      {"MS Gothic", 12, false, 14},     {"Arial", 11, false, 14},
      {"arial", 11, false, 14},         {"Arial", 13, false, 16},
      {"Courier New", 13, false, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    const Font font = MakeFont(c.face, c.height, c.bold);
    EXPECT_EQ(FixedMetricMeasure("To", font).height, c.lineHeight);
    EXPECT_EQ(FixedMetricMeasure("To\nFrom", font).height, 2 * c.lineHeight);
    // The width does not depend on the face.
    EXPECT_EQ(FixedMetricMeasure("To", font).width,
              FixedMetricMeasure("To", MakeFont("MS Sans Serif", c.height, c.bold)).width);
  }
}

TEST(Utf8, CellsAndMalformedBytes) {
  EXPECT_EQ(DisplayCells("Tray In ..."), 11);
  EXPECT_EQ(DisplayCells("\xe3\x83\x88\xe3\x83\xac\xe3\x82\xa4 ..."), 10);  // トレイ ...
  EXPECT_EQ(DisplayCells("\xef\xbc\x9f ?"), 4);  // full-width question mark, blank, ?
  EXPECT_EQ(DisplayCells("a\nb"), 2);
  // A lone continuation byte and a sequence cut short each count as one
  // replacement character, and decoding goes on after them.
  std::string bad =
      "a\x80"
      "b\xe3\x83";
  std::size_t pos = 0;
  std::vector<char32_t> got;
  while (pos < bad.size()) got.push_back(NextCodePoint(bad, pos));
  EXPECT_EQ(got, (std::vector<char32_t>{U'a', U'\uFFFD', U'b', U'\uFFFD', U'\uFFFD'}));
}

TEST(WrapText, BreaksAfterBlanksAndBetweenWideCharacters) {
  auto width = [](std::string_view s) { return DisplayCells(s) * 6; };
  struct Case {
    const char* text;
    int maxWidth;
    std::vector<std::string> lines;
  } cases[] = {
      {"one two three", 60, {"one two", "three"}},
      {"one two three", 200, {"one two three"}},
      {"first\nsecond", 200, {"first", "second"}},
      {"unbreakable", 30, {"unbreakable"}},
      // Six wide characters of 12 pixels in a width of 48: four, then two.
      {"\xe7\x84\xa1\xe6\xb3\x95\xe6\x9b\xb4\xe6\x96\xb0\xe9\x9f\x8c\xe9\xab\x94",
       48,
       {"\xe7\x84\xa1\xe6\xb3\x95\xe6\x9b\xb4\xe6\x96\xb0", "\xe9\x9f\x8c\xe9\xab\x94"}},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapText(c.text, c.maxWidth, width), c.lines) << c.text;
}

TEST(FontSize, PointsAndPixelsAt96Dpi) {
  Font f;
  struct Case {
    int points;
    int pixels;
  } cases[] = {{8, 11}, {9, 12}, {10, 13}};
  for (const Case& c : cases) {
    f.SetSizePoints(c.points);
    EXPECT_EQ(f.height, c.pixels);
    EXPECT_EQ(f.SizePoints(), c.points);
  }
}

}  // namespace
}  // namespace tarvo::toolkit
