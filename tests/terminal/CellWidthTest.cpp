#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <string>
#include <vector>

#include "toolkit/Utf8.h"
#include "toolkit/terminal/CellWidth.h"
#include "ui/Catalogue.h"
#include "ui/CompositeTexts.h"

namespace tarvo::toolkit::terminal {
namespace {

struct CharCase {
  char32_t c;
  int cells;
  const char* what;
};

TEST(CellWidth, CountsColumnsOfEachKindOfCharacter) {
  const std::vector<CharCase> cases = {
      {U'A', 1, "ASCII letter"},
      {U' ', 1, "blank"},
      {U'\n', 0, "line feed"},
      {U'\x07', 0, "control character"},
      {U'\x9B', 0, "C1 control"},
      {U'é', 1, "Latin letter"},
      {U'\u0301', 0, "combining acute accent"},
      {U'\u200B', 0, "zero-width space"},
      {U'請', 2, "CJK ideograph (Chinese)"},
      {U'ア', 2, "katakana"},
      {U'の', 2, "hiragana"},
      {U'\u3099', 0, "combining kana voiced mark"},
      {U'ｱ', 1, "half-width katakana"},
      {U'\u3000', 2, "ideographic space"},
      {U'、', 2, "ideographic comma"},
      {U'・', 2, "katakana middle dot"},
      {U'「', 2, "corner bracket"},
      {U'？', 2, "full-width question mark"},
      {U'（', 2, "full-width parenthesis"},
      {U'한', 2, "Hangul syllable"},
      {U'\U00020000', 2, "CJK extension B"},
      {U'─', 1, "box drawing"},
      {U'█', 1, "full block"},
  };
  for (const CharCase& c : cases) EXPECT_EQ(CharCells(c.c), c.cells) << c.what;
}

struct TextCase {
  const char* text;
  int cells;
};

TEST(CellWidth, CountsColumnsOfTexts) {
  const std::vector<TextCase> cases = {
      {"", 0},
      {"Update", 6},
      {"更新", 4},
      {"アップデート", 12},
      {"ID Stringを確認中 ...", 9 + 8 + 4},
      {"a\nb", 2},
      {"e\xCC\x81", 1},  // e and a combining accent: one column
      {"\xFF", 1},       // a broken byte shows as one replacement character
  };
  for (const TextCase& c : cases) EXPECT_EQ(TextCells(c.text), c.cells) << c.text;
}

struct ClipCase {
  const char* text;
  int max;
  const char* kept;
  int used;
};

TEST(CellWidth, ClipsWithoutCuttingAWideCharacter) {
  const std::vector<ClipCase> cases = {
      {"Update", 10, "Update", 6},
      {"Update", 3, "Upd", 3},
      {"ab請求", 3, "ab", 2},  // the ideograph would straddle the edge
      {"ab請求", 4, "ab請", 4},
      {"請求", 1, "", 0},
      {"first\nsecond", 20, "first", 5},  // one line only
      {"e\xCC\x81x", 1, "e\xCC\x81", 1},  // the mark stays with its letter
      {"anything", 0, "", 0},
  };
  for (const ClipCase& c : cases) {
    int used = -1;
    EXPECT_EQ(ClipToCells(c.text, c.max, &used), c.kept) << c.text << " in " << c.max;
    EXPECT_EQ(used, c.used) << c.text << " in " << c.max;
  }
}

struct WrapCase {
  const char* text;
  int width;
  std::vector<std::string> lines;
};

TEST(CellWidth, WrapsByDisplayColumns) {
  const std::vector<WrapCase> cases = {
      {"Please push the tray in.", 10, {"Please", "push the", "tray in."}},
      {"one\ntwo", 20, {"one", "two"}},
      // Ideographs break anywhere; each takes two of the ten columns.
      {"您的光碟機韌體已經是最新版本 !", 10, {"您的光碟機", "韌體已經是", "最新版本 !"}},
      {"ファームウェアのアップデート", 8, {"ファーム", "ウェアの", "アップデ", "ート"}},
      // Latin and kana side by side break at the change of width too.
      {"ID Stringを確認中", 12, {"ID Stringを", "確認中"}},
      // A word wider than the whole width is cut at the edge.
      {"abcdefghijkl", 5, {"abcde", "fghij", "kl"}},
      {"", 5, {""}},
  };
  for (const WrapCase& c : cases) EXPECT_EQ(WrapToCells(c.text, c.width), c.lines) << c.text;
}

TEST(CellWidth, WrappedCatalogueTextsKeepEveryCharacterWithinTheWidth) {
  for (int language : {0, 1, 2}) {
    for (const std::string& text :
         {StartupNoticeLong(language), StartupNoticeShort(language, "ORVA CD-RW  QMZ418T", 2),
          AlreadyCurrentText(language)}) {
      for (int width : {20, 37, 60, 76}) {
        std::string joined;
        for (const std::string& line : WrapToCells(text, width)) {
          EXPECT_LE(TextCells(line), width) << line;
          joined += line;
        }
        // Only line feeds and the blanks at the breaks are gone.
        std::string expected;
        for (char ch : text)
          if (ch != '\n' && ch != ' ') expected += ch;
        std::string got;
        for (char ch : joined)
          if (ch != ' ') got += ch;
        EXPECT_EQ(got, expected) << "language " << language << " width " << width;
      }
    }
  }
}

// The terminal draws with its own table, which agrees with the C library's
// wcwidth in a UTF-8 locale; ours must agree too on every character the
// program shows, or the screen tears.
TEST(CellWidth, AgreesWithTheCLibraryOnEveryCatalogueCharacter) {
  const std::string previous = std::setlocale(LC_CTYPE, nullptr);
  if (!std::setlocale(LC_CTYPE, "C.UTF-8") && !std::setlocale(LC_CTYPE, "C.utf8"))
    GTEST_SKIP() << "no UTF-8 locale here";
  int checked = 0;
  for (int id = 0; id < static_cast<int>(TextId::kCount); ++id) {
    for (int language : {0, 1, 2}) {
      const std::string_view text = Text(static_cast<TextId>(id), language);
      for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = NextCodePoint(text, pos);
        if (c == U'\n') continue;
        EXPECT_EQ(CharCells(c), ::wcwidth(static_cast<wchar_t>(c)))
            << "U+" << std::hex << static_cast<unsigned>(c) << " in text " << std::dec << id;
        ++checked;
      }
    }
  }
  std::setlocale(LC_CTYPE, previous.c_str());
  EXPECT_GT(checked, 1000);
}

}  // namespace
}  // namespace tarvo::toolkit::terminal
