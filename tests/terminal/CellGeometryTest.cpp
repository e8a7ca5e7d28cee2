/*
 * Checks how the program's pixel layouts map to terminal cells. Cases pin down RoundDiv's rounding
 * one by one. ToCells is checked against the main window's design rectangles, and CentreIn and
 * Intersect against boxes on a 100 by 29 screen. The EveryWindow suite then builds the main window
 * and its three dialogs in each language, using a backend that measures text in cells. Each window
 * must fit an 80 by 24 terminal, and no control inside a bevel or group box may land on the
 * frame's lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/terminal/TerminalTestSupport.h"
#include "toolkit/Form.h"
#include "toolkit/terminal/CellGeometry.h"
#include "ui/MainWindowTexts.h"
#include "ui/RebootLayout.h"
#include "ui/RebootZemoLayout.h"
#include "ui/TReboot.h"
#include "ui/TRebootZEMO.h"
#include "ui/TUpdateCfm.h"
#include "ui/TarvoMainLayout.h"
#include "ui/UpdateCfmLayout.h"

namespace tarvo::toolkit::terminal {
namespace {

struct RoundCase {
  int pixels;
  int unit;
  int cells;
};

// Halves round up towards plus infinity: 3/6 gives 1 but -3/6 gives 0, and -9/6 (-1.5) gives -1
// while -10/6 (about -1.67) gives -2; 466/6 is about 77.67, so 78.
TEST(CellGeometry, RoundsHalvesUpOnBothSidesOfZero) {
  const std::vector<RoundCase> cases = {
      {0, 6, 0},   {2, 6, 0},   {3, 6, 1},    {9, 6, 2},    {5, 12, 0},
      {6, 12, 1},  {18, 12, 2}, {17, 12, 1},  {-2, 6, 0},   {-3, 6, 0},
      {-4, 6, -1}, {-9, 6, -1}, {-10, 6, -2}, {466, 6, 78}, {140, 12, 12},
  };
  for (const RoundCase& c : cases)
    EXPECT_EQ(RoundDiv(c.pixels, c.unit), c.cells) << c.pixels << " / " << c.unit;
}

struct CellCase {
  const char* what;
  Rect pixels;
  CellRect cells;
};

// The expected cells follow from rounding both edges at 6 pixels a column and 12 a row: Label1
// starts at 12/6 = 2 and 4/12 → 0, and ends at 140/6 → 23 and 18/12 = 1.5 → 2, so it spans 21
// columns and 2 rows.
TEST(CellGeometry, MapsTheMainWindowsControlsToCells) {
  const std::vector<CellCase> cases = {
      {"Label1", {12, 4, 128, 14}, {2, 0, 21, 2}},
      {"cboDrives", {8, 24, 353, 24}, {1, 2, 59, 2}},
      {"cmdUpdate", {368, 24, 93, 25}, {61, 2, 16, 2}},
      {"cmdClose", {368, 52, 93, 25}, {61, 4, 16, 2}},
      {"lblUpdateMsg", {11, 56, 104, 14}, {2, 5, 17, 1}},
      {"Bevel1", {8, 84, 453, 49}, {1, 7, 76, 4}},
      {"lblMsg", {16, 92, 56, 13}, {3, 8, 9, 1}},
      {"pbar", {16, 112, 397, 13}, {3, 9, 66, 1}},
      {"lblPercent", {420, 112, 34, 13}, {70, 9, 6, 1}},
      // Never less than a cell, however small.
      {"a dot", {100, 100, 1, 1}, {17, 8, 1, 1}},
  };
  for (const CellCase& c : cases) EXPECT_EQ(ToCells(c.pixels), c.cells) << c.what;
}

// Converting n columns to pixels and back must give n again from any start within two columns, so
// rounding the edges never gains or loses a column for self-sized text.
TEST(CellGeometry, TextMeasuredInCellsMapsBackToItsCells) {
  // A label that sizes itself to n columns takes n columns wherever it starts.
  for (int left = 0; left < 12; ++left)
    for (int cols = 1; cols < 30; ++cols)
      EXPECT_EQ(ToCells({left, 56, ToPixels(cols, 1).width, ToPixels(cols, 1).height}).cols, cols);
}

TEST(CellGeometry, CentresAndKeepsBoxesOnTheScreen) {
  const CellRect screen{0, 0, 100, 29};
  // The 20 spare columns split evenly to column 10, and of the 15 spare rows 7 go above; in the
  // next case, centring on the owner would put the box at column 65 and row 22, reaching 105 and
  // 32, so it is pulled back to end at the screen's 100 and 29.
  EXPECT_EQ(CentreIn({80, 14}, screen, screen), (CellRect{10, 7, 80, 14}));
  // Centred on an owner near the edge, moved back inside.
  EXPECT_EQ(CentreIn({40, 10}, {80, 25, 10, 4}, screen), (CellRect{60, 19, 40, 10}));
  // Larger than the screen: the top left corner stays on it.
  EXPECT_EQ(CentreIn({120, 40}, screen, screen), (CellRect{0, 0, 120, 40}));
  // Boxes that only touch share no cell; the overlapping pair keeps columns 3 and 4 and rows 2 to
  // 4.
  EXPECT_TRUE(Intersect({0, 0, 5, 5}, {5, 0, 5, 5}).Empty());
  EXPECT_EQ(Intersect({0, 0, 5, 5}, {3, 2, 5, 5}), (CellRect{3, 2, 2, 3}));
}

// Every window of the program, localised in each language with the terminal's
// measure, as the terminal shows it.
class EveryWindow : public ::testing::TestWithParam<int> {
 protected:
  // Declared before app_ because members are built in declaration order and app_ takes the backend
  // by reference.
  testing::CellMeasuringBackend backend_;
  Application app_{backend_};
};

// Builds the main window and the three dialogs it owns, each localised in the given language; keep
// owns them so the returned pointers stay valid, and main goes in last so keep.back() is the main
// window.
std::vector<Form*> Windows(Application& app, int language,
                           std::vector<std::unique_ptr<Form>>& keep) {
  auto main = std::make_unique<Form>(&app, TarvoMainLayout());
  LocalizeMainWindow(*main, language);
  auto cfm = std::make_unique<TUpdateCfm>(main.get());
  cfm->Localize(language);
  auto reboot = std::make_unique<TReboot>(main.get());
  reboot->Localize(language);
  auto zemo = std::make_unique<TRebootZEMO>(main.get());
  zemo->Localize(language);
  std::vector<Form*> out = {main.get(), cfm.get(), reboot.get(), zemo.get()};
  keep.push_back(std::move(zemo));
  keep.push_back(std::move(reboot));
  keep.push_back(std::move(cfm));
  keep.push_back(std::move(main));
  return out;
}

TEST_P(EveryWindow, FitsAnEightyByTwentyFourTerminal) {
  std::vector<std::unique_ptr<Form>> keep;
  for (Form* form : Windows(app_, GetParam(), keep)) {
    // WindowCells turns the client area in pixels into the window's size in cells.
    const Size cells = WindowCells(form->ClientWidth(), form->ClientHeight());
    EXPECT_LE(cells.width, 80) << form->ClassName();
    EXPECT_LE(cells.height, 23) << form->ClassName();  // the last row shows the keys
  }
  const Form& main = *keep.back();
  // The main window fills the full 80 columns exactly, in every language.
  EXPECT_EQ(WindowCells(main.ClientWidth(), main.ClientHeight()), (Size{80, 14}));
}

// For each bevel or group box, every other control whose pixel rectangle lies wholly within the
// frame's must map to cells strictly inside the frame's cells, so rounding never puts it on the
// lines the frame is drawn with.
TEST_P(EveryWindow, KeepsControlsInsideFramesOffTheFrameLines) {
  std::vector<std::unique_ptr<Form>> keep;
  for (Form* form : Windows(app_, GetParam(), keep)) {
    for (Component* f : form->Components()) {
      if (f->Kind() != ControlKind::kBevel && f->Kind() != ControlKind::kGroupBox) continue;
      const Rect fp = static_cast<Control*>(f)->ClientBounds();
      const CellRect fc = ToCells(fp);
      for (Component* c : form->Components()) {
        auto* control = dynamic_cast<Control*>(c);
        if (!control || c == f) continue;
        const Rect p = control->ClientBounds();
        // Containment is judged in pixels, before rounding, so a control only partly over a frame
        // is left alone.
        const bool inside = p.left >= fp.left && p.top >= fp.top &&
                            p.left + p.width <= fp.left + fp.width &&
                            p.top + p.height <= fp.top + fp.height;
        if (!inside) continue;
        const CellRect cc = ToCells(p);
        EXPECT_GT(cc.col, fc.col) << form->ClassName() << " " << c->Name() << " in " << f->Name();
        EXPECT_GT(cc.row, fc.row) << form->ClassName() << " " << c->Name() << " in " << f->Name();
        EXPECT_LT(cc.Right(), fc.Right()) << form->ClassName() << " " << c->Name();
        EXPECT_LT(cc.Bottom(), fc.Bottom()) << form->ClassName() << " " << c->Name();
      }
    }
  }
}

// Runs each EveryWindow test for languages 0, 1 and 2, named by language so a failure says which.
INSTANTIATE_TEST_SUITE_P(Languages, EveryWindow, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == 1   ? "Chinese"
                                              : info.param == 2 ? "Japanese"
                                                                : "English");
                         });

}  // namespace
}  // namespace tarvo::toolkit::terminal
