/*
 * Tests the terminal canvas cell model and the screen writer that turns canvases into escape
 * sequences. A wide character takes two cells, the second holding an empty glyph of width 0.
 * Clipping or overwriting either half blanks the whole character, and combining marks join the
 * preceding cell. The writer clears and draws every row on the first update, after a size change
 * or after Forget. Otherwise it sends only rows that changed, and style codes only where the style
 * changes.
 */
#include <gtest/gtest.h>

#include <string>

#include "toolkit/terminal/Canvas.h"
#include "toolkit/terminal/ScreenWriter.h"

namespace tarvo::toolkit::terminal {
namespace {

// Counts non-overlapping occurrences by resuming the search after each match.
int Count(const std::string& haystack, const std::string& needle) {
  int n = 0;
  for (std::size_t at = haystack.find(needle); at != std::string::npos;
       at = haystack.find(needle, at + needle.size()))
    ++n;
  return n;
}

TEST(Canvas, WritesWideCharactersOverTwoCells) {
  Canvas c(8, 1);
  // Text returns the cells the text occupies, not the end column: 1 + 2 + 2 + 1 = 6 when starting
  // at column 1.
  EXPECT_EQ(c.Text(1, 0, "a更新b", {}), 6);
  EXPECT_EQ(c.RowText(0), " a更新b ");
  EXPECT_EQ(c.At(2, 0).width, 2);
  EXPECT_EQ(c.At(3, 0).width, 0);
  EXPECT_EQ(c.At(3, 0).glyph, "");
}

// A clip of three columns from column 0 keeps 更 in columns 0 and 1 and blanks 新, whose right half
// would fall outside. In the second case 更 loses its left half and is blanked.
TEST(Canvas, LeavesABlankWhereAClipEdgeCutsAWideCharacter) {
  Canvas c(10, 1);
  // The clip ends in the middle of the second ideograph.
  c.Text(0, 0, "更新確認", {}, {0, 0, 3, 1});
  EXPECT_EQ(c.RowText(0), "更        ");
  // And begins in the middle of the first one.
  Canvas d(10, 1);
  d.Text(0, 0, "更新確認", {}, {1, 0, 9, 1});
  EXPECT_EQ(d.RowText(0), "  新確認  ");
  // The right edge of the canvas clips too.
  Canvas e(5, 1);
  // The return value is still the full width of 6 even though only five columns exist. 新 is cut at
  // column 4, which is left blank.
  EXPECT_EQ(e.Text(0, 0, "ab更新", {}), 6);
  EXPECT_EQ(e.RowText(0), "ab更 ");
}

// Writing x into column 1 blanks column 0, the other half of 更. Writing y into column 4 blanks
// column 5, the other half of 確.
TEST(Canvas, OverwritingHalfAWideCharacterBlanksTheOtherHalf) {
  Canvas c(6, 1);
  c.Text(0, 0, "更新確", {});
  c.Text(1, 0, "x", {});  // the right half of 更
  EXPECT_EQ(c.RowText(0), " x新確");
  c.Text(4, 0, "y", {});  // the left half of 確
  EXPECT_EQ(c.RowText(0), " x新y ");
}

// The acute accent joins the e, so z lands in column 1 and two blank cells remain.
TEST(Canvas, JoinsCombiningMarksToTheirCharacter) {
  Canvas c(4, 1);
  c.Text(0, 0, "e\xCC\x81z", {});
  EXPECT_EQ(c.At(0, 0).glyph, "e\xCC\x81");
  EXPECT_EQ(c.RowText(0), "e\xCC\x81z  ");
}

TEST(Canvas, DrawsBoxesClipped) {
  Canvas c(6, 4);
  c.Box({0, 0, 6, 4}, UnicodeBox(), {}, c.Bounds());
  EXPECT_EQ(c.RowText(0), "┌────┐");
  EXPECT_EQ(c.RowText(1), "│    │");
  EXPECT_EQ(c.RowText(3), "└────┘");
  Canvas d(6, 3);
  // Only the first three columns fall inside the clip, so the corners and edges beyond them are
  // not drawn.
  d.Box({0, 0, 6, 3}, AsciiBox(), {}, {0, 0, 3, 3});
  EXPECT_EQ(d.RowText(0), "+--   ");
  EXPECT_EQ(d.RowText(2), "+--   ");
}

// ";1H" counts cursor moves to column 1 of a row; the first update places all three rows.
TEST(ScreenWriter, DrawsEverythingFirstThenOnlyChangedRows) {
  ScreenWriter w(ColourMode::kSixteen);
  Canvas a(10, 3);
  a.Text(0, 0, "first", {});
  a.Text(0, 2, "third", {});
  const std::string all = w.Update(a);
  EXPECT_NE(all.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(Count(all, ";1H"), 3);  // every row placed

  EXPECT_EQ(w.Update(a), "");  // nothing changed, nothing sent

  // Only row 3 differs, so one 1-based placement and the new text are sent, with no clear.
  Canvas b = a;
  b.Text(0, 2, "THIRD", {});
  const std::string changed = w.Update(b);
  EXPECT_EQ(changed.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(Count(changed, ";1H"), 1);
  EXPECT_NE(changed.find("\x1b[3;1H"), std::string::npos);
  EXPECT_NE(changed.find("THIRD"), std::string::npos);

  // After a resize everything is drawn again.
  Canvas c(12, 3);
  EXPECT_NE(w.Update(c).find("\x1b[2J"), std::string::npos);
  // Forget drops the remembered screen, so even an unchanged canvas is drawn in full again.
  w.Forget();
  EXPECT_NE(w.Update(c).find("\x1b[2J"), std::string::npos);
}

// The second cell of a wide character is never sent. Both ideographs share one style code, and a
// reset precedes the default-styled "ab".
TEST(ScreenWriter, SendsAWideCharacterOnceAndItsStyleOnChange) {
  ScreenWriter w(ColourMode::kSixteen);
  Canvas a(6, 1);
  const Style navy{.fg = Ink::kNavy, .bg = Ink::kSilver, .bold = true};
  a.Text(0, 0, "更新", navy);
  a.Text(4, 0, "ab", {});
  const std::string out = w.Update(a);
  EXPECT_EQ(Count(out, "更"), 1);
  EXPECT_EQ(Count(out, "\x1b[0;1;34;47m"), 1);  // bold, navy on silver, set once for both
  EXPECT_NE(out.find("新\x1b[0mab"), std::string::npos);
}

struct SgrCase {
  Style style;
  const char* colour;
  const char* plain;
};

// Every code starts with a reset. Bright inks use the 90s for foreground and the 100s for
// background. Without colour, only the bold, dim, underline and reverse attributes remain.
TEST(ScreenWriter, MapsStylesToSgr) {
  const std::vector<SgrCase> cases = {
      {{}, "\x1b[0m", "\x1b[0m"},
      {{.fg = Ink::kMaroon, .bg = Ink::kSilver}, "\x1b[0;31;47m", "\x1b[0m"},
      {{.fg = Ink::kWhite, .bg = Ink::kNavy, .bold = true}, "\x1b[0;1;97;44m", "\x1b[0;1m"},
      {{.fg = Ink::kGrey, .dim = true}, "\x1b[0;2;90m", "\x1b[0;2m"},
      {{.underline = true, .reverse = true}, "\x1b[0;4;7m", "\x1b[0;4;7m"},
      {{.fg = Ink::kBlack, .bg = Ink::kYellow}, "\x1b[0;30;103m", "\x1b[0m"},
  };
  const ScreenWriter colour(ColourMode::kSixteen);
  const ScreenWriter plain(ColourMode::kNone);
  for (const SgrCase& c : cases) {
    EXPECT_EQ(colour.Sgr(c.style), c.colour);
    EXPECT_EQ(plain.Sgr(c.style), c.plain);
  }
}

}  // namespace
}  // namespace tarvo::toolkit::terminal
