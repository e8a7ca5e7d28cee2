// Whole simulated updates on the desktop front-end, under a virtual X server:
// the script plays the user through the real FLTK windows, every dialog and
// the main window at chosen moments are photographed (the pictures are kept
// in the build folder), and each form's window is checked against its design.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "DrivesFile.h"
#include "ScenarioRunner.h"
#include "ScenarioScript.h"
#include "platform/Context.h"
#include "platform/Trace.h"
#include "tests/desktop/Photographer.h"
#include "tests/desktop/PngFile.h"
#include "tests/scenarios/ScenarioSupport.h"
#include "tests/support/ForwardingBackend.h"
#include "toolkit/Label.h"
#include "toolkit/ProgressBar.h"
#include "toolkit/Xpm.h"
#include "toolkit/desktop/FltkBackend.h"
#include "toolkit/desktop/PictureImages.h"
#include "ui/Pictures.h"
#include "ui/RebootLayout.h"
#include "ui/RebootZemoLayout.h"
#include "ui/TarvoMainLayout.h"
#include "ui/UpdateCfmLayout.h"

namespace tarvo::test {
namespace {

using nlohmann::json;
using toolkit::Form;
using toolkit::Label;
using toolkit::ProgressBar;
using toolkit::Rect;
namespace desktop = toolkit::desktop;

// One drive the package may update (F:) and one it may not (E:), as in the demo.
const std::string kDrives = R"({"drives": [
  {"root": "D:\\", "type": "fixed"},
  {"root": "E:\\", "vendor": "LITEWAVE", "product": "DVDRW LW-5S", "revision": "1.02"},
  {"root": "F:\\", "vendor": "ORVA", "product": "CD-RW  QMZ418T", "revision": "B100"}]})";

// Where the pictures go: the build folder's screenshots (CI keeps them).
std::string ScreenshotFolder() {
  const char* dir = std::getenv("TARVO_SCREENSHOT_DIR");
  std::string folder = dir && *dir ? dir : "screenshots";
  std::filesystem::create_directories(folder);
  return folder;
}

// With TARVO_DOC_IMAGES set, the README's pictures are written there too.
void KeepForReadme(const Shot* shot, const std::string& file) {
  const char* dir = std::getenv("TARVO_DOC_IMAGES");
  if (!shot || !dir || !*dir) return;
  std::filesystem::create_directories(dir);
  WritePng(std::string(dir) + "/" + file, shot->image);
}

struct DesktopRun {
  std::string failure;
  std::vector<json> events;
  std::unique_ptr<Photographer> photographer;

  std::string RevisionOf(const std::string& root) const {
    for (const json& e : events)
      if (e.at("ev") == "end")
        for (const json& d : e.at("drives"))
          if (d.at("root") == root) return d.at("revision");
    return {};
  }
  int Count(const std::string& ev) const {
    int n = 0;
    for (const json& e : events) n += e.at("ev") == ev ? 1 : 0;
    return n;
  }
};

// Runs the installed package through the desktop windows; `prepare` names
// the designs and the moments to photograph; `interpose` may stand between
// the program and the drives.
DesktopRun RunOnDesktop(const std::string& prefix, const std::string& script,
                        const std::function<void(Photographer&)>& prepare,
                        const Interpose& interpose = {}) {
  DesktopRun run;
  sim::ScenarioSettings settings;
  settings.drives = sim::ParseDrivesJson(kDrives, "desktop drives");
  settings.script = sim::ParseScript(script, "desktop script");
  settings.interpose = interpose;
  settings.frontEnd = [&](toolkit::UserActor& user) {
    auto backend = std::make_unique<desktop::FltkBackend>();
    run.photographer = std::make_unique<Photographer>(*backend, ScreenshotFolder(), prefix);
    run.photographer->Follow(&user);
    run.photographer->AddDesign(TarvoMainLayout(), {"lblOldFW", "lblTo", "lblNewFW"});
    run.photographer->AddDesign(UpdateCfmLayout());
    run.photographer->AddDesign(RebootLayout());
    run.photographer->AddDesign(RebootZemoLayout());
    prepare(*run.photographer);
    return sim::ScenarioFrontEnd{std::move(backend), run.photographer.get()};
  };
  std::mutex m;
  std::vector<std::string> lines;
  platform::CurrentContext().SetTraceSink([&](const std::string& line) {
    std::lock_guard<std::mutex> lk(m);
    lines.push_back(line);
  });
  run.failure = sim::RunScenario(std::move(settings)).failure;
  platform::CurrentContext().SetTraceSink({});
  for (const std::string& line : lines) run.events.push_back(json::parse(line));
  return run;
}

bool Idle(const Form& form, bool busy) {
  return !busy && form.Get<Label>("lblOldFW").Visible();
}

bool Programming(const Form& form, bool busy) {
  return busy && form.Get<ProgressBar>("pbar").Position() >= 40 &&
         form.Get<Label>("lblMsg").Caption().rfind("Programming", 0) == 0;
}

// Pixels of a shot inside a control's place for which `match` holds.
int CountPixels(const Shot& shot, const std::string& control,
                const std::function<bool(std::uint32_t rgb)>& match) {
  const Rect r = shot.bounds.at(control);
  int n = 0;
  for (int y = r.top; y < r.top + r.height && y < shot.image.height; ++y)
    for (int x = r.left; x < r.left + r.width && x < shot.image.width; ++x)
      n += match(shot.image.At(x, y)) ? 1 : 0;
  return n;
}

int Red(std::uint32_t c) {
  return static_cast<int>(c >> 16);
}
int Green(std::uint32_t c) {
  return static_cast<int>((c >> 8) & 0xff);
}
int Blue(std::uint32_t c) {
  return static_cast<int>(c & 0xff);
}

// Opaque pixels of a picture that differ from the shot at the control's place.
int PictureMismatches(const Shot& shot, const std::string& control,
                      const toolkit::Picture& picture) {
  const toolkit::XpmImage xpm = toolkit::ParseXpm(picture.xpm);
  const Rect r = shot.bounds.at(control);
  int mismatches = 0;
  for (int y = 0; y < xpm.height; ++y)
    for (int x = 0; x < xpm.width; ++x)
      if (auto c = xpm.PixelAt(x, y); c && shot.image.At(r.left + x, r.top + y) != *c) ++mismatches;
  return mismatches;
}

// Whether the picture's opaque pixels appear somewhere inside a control's place.
bool ShowsPicture(const Shot& shot, const std::string& control,
                  const desktop::RgbaPixels& picture) {
  const Rect r = shot.bounds.at(control);
  for (int top = r.top; top + picture.height <= r.top + r.height; ++top)
    for (int left = r.left; left + picture.width <= r.left + r.width; ++left) {
      bool all = true;
      for (int y = 0; y < picture.height && all; ++y)
        for (int x = 0; x < picture.width && all; ++x) {
          std::uint32_t p = picture.At(x, y);
          if ((p & 0xff) != 0 && shot.image.At(left + x, top + y) != p >> 8) all = false;
        }
      if (all) return true;
    }
  return false;
}

void ExpectLayoutAsDesigned(const DesktopRun& run) {
  ASSERT_TRUE(run.photographer);
  for (const Shot& shot : run.photographer->Shots())
    for (const std::string& d : shot.layoutDifferences) ADD_FAILURE() << shot.name << ": " << d;
}

TEST(DesktopScenario, StyleZeroUpdateWithRestartWarning) {
  Settings s;
  s.N2OMESSAGE = '1';
  s.CHKDISC = '1';
  s.REBOOT = '1';
  s.WARNING = '2';
  InstallPackage(PackageJson(s, '[' + ImageFor("B1ZZ", 524288) + ']'));
  DesktopRun run = RunOnDesktop(
      "en", R"({"actions": [
      {"answer": "Yes"}, {"close_window": true}, {"select": 0}, {"select": 1},
      {"click": "cmdUpdate"}, {"answer": "OK"}, {"answer": "cmdRebootLater"}]})",
      [](Photographer& p) {
        p.ShootMainWindow("main-window", Idle);
        p.ShootMainWindow("not-allowed", [](const Form& f, bool busy) {
          return !busy && f.Get<Label>("lblUpdateMsg").Caption().rfind("This drive", 0) == 0;
        });
        p.ShootMainWindow("programming", Programming);
      });
  ASSERT_EQ(run.failure, "");
  EXPECT_EQ(run.RevisionOf("F:\\"), "B1ZZ");
  EXPECT_EQ(run.RevisionOf("E:\\"), "1.02");
  EXPECT_EQ(run.Count("reboot"), 0);
  ExpectLayoutAsDesigned(run);

  // The title bar's close box was refused: the Close entry is gone.
  bool refused = false;
  for (const json& e : run.events)
    if (e.at("ev") == "user" && e.at("action") == "close") refused = !e.at("accepted").get<bool>();
  EXPECT_TRUE(refused);

  Photographer& p = *run.photographer;
  if (const Shot* main = p.Find("main-window")) {
    EXPECT_EQ(main->image.width, 466);
    EXPECT_EQ(main->image.height, 140);
    EXPECT_EQ(main->texts.at("lblOldFW"), "B100");
    EXPECT_EQ(main->texts.at("lblNewFW"), "B1ZZ");
    // Navy bold revisions.
    EXPECT_GT(CountPixels(*main, "lblOldFW",
                          [](std::uint32_t c) { return Blue(c) > Red(c) + 60 && Blue(c) > 90; }),
              5);
    // The Update button's glyph in its enabled state.
    EXPECT_TRUE(ShowsPicture(*main, "cmdUpdate", desktop::PicturePixels(UpdateGlyph(), 0, 2)));
    EXPECT_FALSE(ShowsPicture(*main, "cmdUpdate", desktop::PicturePixels(UpdateGlyph(), 1, 2)));
  }
  if (const Shot* refusedDrive = p.Find("not-allowed")) {
    // Maroon text for a drive the package may not update.
    EXPECT_GT(CountPixels(*refusedDrive, "lblUpdateMsg",
                          [](std::uint32_t c) { return Red(c) > Green(c) + 50 && Red(c) > 80; }),
              5);
  }
  KeepForReadme(p.Find("programming"), "desktop-main-window.png");
  if (const Shot* busy = p.Find("programming")) {
    const Rect bar = busy->bounds.at("pbar");
    int middle = bar.top + bar.height / 2;
    EXPECT_EQ(busy->image.At(bar.left + 2, middle), 0x0a246aU) << "the filled part";
    EXPECT_EQ(busy->image.At(bar.left + bar.width - 3, middle), 0xd4d0c8U) << "the rest";
    EXPECT_EQ(busy->texts.at("lblMsg").rfind("Programming", 0), 0U);
    // Update is disabled meanwhile: its disabled glyph.
    EXPECT_TRUE(ShowsPicture(*busy, "cmdUpdate", desktop::PicturePixels(UpdateGlyph(), 1, 2)));
  }
  if (const Shot* notice = p.Find("Warning")) {
    EXPECT_EQ(notice->buttons, (std::vector<std::string>{"Yes", "No"}));
    // The warning icon's yellow.
    int yellow = 0;
    for (int y = 0; y < notice->image.height; ++y)
      for (int x = 0; x < 60 && x < notice->image.width; ++x) {
        std::uint32_t c = notice->image.At(x, y);
        yellow += Red(c) > 200 && Green(c) > 170 && Blue(c) < 60 ? 1 : 0;
      }
    EXPECT_GT(yellow, 50);
  }
  if (const Shot* success = p.Find("Information")) {
    EXPECT_EQ(success->buttons, (std::vector<std::string>{"OK"}));
  }
  if (const Shot* reboot = p.Find("TReboot")) {
    EXPECT_EQ(reboot->image.width, 302);
    EXPECT_EQ(reboot->image.height, 104);
    EXPECT_EQ(PictureMismatches(*reboot, "Image1", WarningPicture()), 0);
    EXPECT_EQ(reboot->texts.at("cmdRebootLater"), "Later");
  }
}

TEST(DesktopScenario, StyleOneUpdateWithConfirmationAndRestart) {
  Settings s;
  s.VISUAL_STYLE = '1';
  s.CHKDISC = '1';
  InstallPackage(PackageJson(s, '[' + ImageFor("B1ZZ", 524288) + ']'));
  DesktopRun run = RunOnDesktop("en", R"({"actions": [
      {"answer": "OK"}, {"click": "cmdUpdate"}, {"answer": "cmdOK"},
      {"answer": "cmdRebootZEMONow"}]})",
                                [](Photographer&) {});
  ASSERT_EQ(run.failure, "");
  EXPECT_EQ(run.RevisionOf("F:\\"), "B1ZZ");
  EXPECT_EQ(run.Count("reboot"), 1);
  ExpectLayoutAsDesigned(run);

  Photographer& p = *run.photographer;
  if (const Shot* checklist = p.Find("Warning")) {
    EXPECT_EQ(checklist->buttons, (std::vector<std::string>{"OK", "Cancel"}));
  }
  KeepForReadme(p.Find("TUpdateCfm"), "desktop-confirmation.png");
  if (const Shot* confirm = p.Find("TUpdateCfm")) {
    EXPECT_EQ(confirm->image.width, 462);
    EXPECT_EQ(confirm->image.height, 212);
    EXPECT_EQ(PictureMismatches(*confirm, "Image1", InformationPicture()), 0);
    EXPECT_EQ(confirm->texts.at("lblOldFW"), "B100");
  }
  if (const Shot* restart = p.Find("TRebootZEMO")) {
    EXPECT_EQ(restart->image.width, 394);
    EXPECT_EQ(restart->image.height, 147);
  }
}

// A hang-up while the firmware is written (the session going away) waits for
// the write and the drive's word; the run then ends without the success box
// or the restart dialog, saying what the drive confirmed.
TEST(DesktopScenario, HangUpDuringTheWriteWaitsForTheDrivesWord) {
  Settings s;
  s.REBOOT = '1';
  InstallPackage(PackageJson(s, '[' + ImageFor("B1ZZ", 524288) + ']'));
  DesktopRun run = RunOnDesktop(
      "hangup", R"({"actions": [{"click": "cmdUpdate"}]})", [](Photographer&) {},
      [](platform::DeviceBackend& machine) -> std::unique_ptr<platform::DeviceBackend> {
        return std::make_unique<SignalDuringWrite>(machine, SIGHUP);
      });
  ASSERT_EQ(run.failure, "");
  EXPECT_EQ(run.RevisionOf("F:\\"), "B1ZZ");
  EXPECT_EQ(run.Count("dialog") + run.Count("form"), 0);
  EXPECT_EQ(run.Count("outcome"), 1);
  EXPECT_EQ(run.Count("signal"), 2);  // held, then carried out
}

// Chinese and Japanese texts need the CJK face; the Japanese windows change
// their fonts to "MS Gothic".
class DesktopLanguage : public ::testing::TestWithParam<char> {};

TEST_P(DesktopLanguage, WindowsKeepTheirDesignWithCjkTexts) {
  Settings s;
  s.VISUAL_STYLE = '1';
  s.LANGUAGE = GetParam();
  InstallPackage(PackageJson(s, '[' + ImageFor("B1ZZ", 524288) + ']'));
  const std::string prefix = GetParam() == '1' ? "zh" : "ja";
  DesktopRun run = RunOnDesktop(prefix, R"({"actions": [
      {"answer": "OK"}, {"click": "cmdUpdate"}, {"answer": "cmdOK"},
      {"answer": "cmdRebootZEMONow"}]})",
                                [](Photographer& p) { p.ShootMainWindow("main-window", Idle); });
  ASSERT_EQ(run.failure, "");
  EXPECT_EQ(run.RevisionOf("F:\\"), "B1ZZ");
  ExpectLayoutAsDesigned(run);
  Photographer& p = *run.photographer;
  if (const Shot* main = p.Find("main-window")) {
    // The CJK label is drawn: dark pixels where its text is.
    EXPECT_GT(CountPixels(*main, "Label1", [](std::uint32_t c) { return Red(c) < 100; }), 20);
  }
  EXPECT_NE(p.Find("TUpdateCfm"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(ChineseAndJapanese, DesktopLanguage, ::testing::Values('1', '2'),
                         [](const ::testing::TestParamInfo<char>& info) {
                           return info.param == '1' ? std::string("Chinese")
                                                    : std::string("Japanese");
                         });

}  // namespace
}  // namespace tarvo::test
