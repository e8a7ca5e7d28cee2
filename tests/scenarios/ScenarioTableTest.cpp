// The utility end to end, from start-up to the restart choice: each row is a
// package, a simulated machine and what the user does, and what the user
// must see (dialogs, boxes, forms and their answers, the restart and the
// end of the program) and which revision each drive carries afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/ProfileBlob.h"
#include "package/PackageBlock.h"
#include "package/ShippedPackage.h"
#include "platform/DeviceIo.h"
#include "tests/scenarios/ScenarioSupport.h"
#include "tests/support/ForwardingBackend.h"

namespace tarvo::test {
namespace {

using nlohmann::json;

// Builds the KeyEvents line for a dialog in the exact format Transcript::KeyEvents produces. For
// example, Dlg("Error", "x", "OK") gives `Error "x" -> OK`.
std::string Dlg(const std::string& kind, const std::string& text, const std::string& answer) {
  return kind + " \"" + text + "\" -> " + answer;
}

// The shared start of the warning notice. It is compared verbatim, so its trailing spaces and line
// breaks are part of the expectation.
const std::string kNoticeHead =
    "This flash utility only supports ORVA CD-RW  QMZ418T drive.\n\nNOTICE : \n\n"
    "1> Please REMOVE disc and close all applications before running this utility !\n"
    "2> Don't turn off the system while flash is in progress. \n";
// The notice the rows with WARNING '1' expect, answered Yes or No.
const std::string kNoticeW1 = kNoticeHead + "\nDo you wish to continue ?";
// The notice the WARNING '2' row expects: the head plus a third item before the question.
const std::string kNoticeW2 =
    kNoticeHead + "3> Don't remove the adapter and battery during F/W reflash processing. \n" +
    "\nDo you wish to continue ?";
// The warning the visual style 1 rows expect. The ChecklistCancelledEvenWithWarning0 row shows it
// with WARNING '0' as well.
const std::string kChecklist =
    "Please update FW after making sure you've done the following:\n\nNotice \n"
    "1. Please close the all starting-up applications in Windows.\n"
    "   (Close any anti-virus programs that may be running)\n"
    "2. Please disable the screen saver function.\n"
    "3. Please remove all peripherals connected to the computer.\n"
    "4. Please remove all network cables.\n"
    "5. Please remove the PC card.\n"
    "6. Please turn off stand-by and hibernation mode during updating.\n"
    "7. Please don't shutdown during update.\n"
    "8. Please log-on to windows with \"Administrator\".\n"
    "   And the user name need be registered with half size and alphanumeric\n"
    "characters. If the user name uses double-byte characters, please make a\n"
    "new account with half size and alphanumeric characters.";

// The KeyEvents line of a successful update, which rows list between the Update click and what
// follows it.
const std::string kSuccess = Dlg("Information", "Firmware has been updated successfully !", "OK");
// The KeyEvents line of every failed update, both in the failure rows and in the disc-check rows
// that give up.
const std::string kFailure =
    Dlg("Error", "Unable to flash firmware. Please contact with your vendor !", "OK");
// Expected when the package has no images, and when the block is left exactly as the build writes
// it.
const std::string kNoFirmware = Dlg("Error", "No F/W in executable !", "OK");
// In English whatever the package's language.
const std::string kDamaged =
    Dlg("Error",
        "The firmware package in this program is damaged. Nothing has been written to any drive.",
        "OK");

// Drives: the default simulated drive is an "ORVA    " "CD-RW  QMZ418T  ".
const std::string kOneDrive = R"({"drives": [{"root": "E:\\", "revision": "B100"}]})";
// A single drive object, not a list, for splicing into Drives(...). Its vendor, product and
// revision fall outside every image rule the rows install.
const std::string kOtherDrive =
    R"({"root": "E:\\", "vendor": "LITEWAVE", "product": "DVDRW LW-5S", "revision": "1.02"})";
// The scan list line expected for kOtherDrive inside the "Detected drives" text; its padding is
// part of the comparison.
const std::string kOtherLine = " 0-0-0-0 E:LITEWAVEDVDRW LW-5S      1.02";

// Wraps comma-separated drive objects in the drives-file form; Drives("") gives a machine with no
// drives.
std::string Drives(const std::string& list) {
  return R"({"drives": [)" + list + "]}";
}
// Wraps comma-separated actions in the script form; Script("") gives a user who does nothing.
std::string Script(const std::string& actions) {
  return R"({"actions": [)" + actions + "]}";
}

// The default image list: one 65536-byte image carrying B1ZZ for drives from B100 to B1ZZ.
const std::string kOneImage = '[' + ImageFor() + ']';

// Command blocks the tray check and the download send.
const std::string kEject = "1B 00 00 00 02";
// Commands matches by prefix, and kEject and kLoad differ only in their last byte, so each counts
// only its own tray direction.
const std::string kLoad = "1B 00 00 00 03";
// A one-byte prefix, so it also counts the "3B 05 01 ..." command that other checks look for on
// its own.
const std::string kWriteBuffer = "3B";
// The command that the rows with a 131072-byte image expect in place of kWriteBuffer.
const std::string kVendorDownload = "F2";

// One row of the table. Its name becomes the test name, so it must be unique within its suite and
// made only of letters, digits and underscores. Unset fields default to exit status 0, kOneImage,
// an untouched block, no extra check and no interposed backend.
struct Scenario {
  const char* name;
  // Compared with Transcript::status, the exit status the run reports.
  int status = 0;  // the program's exit status
  // Turned into the package's settings by PackageJson before the run.
  Settings settings;
  // The drives-file JSON, usually built with kOneDrive or Drives(...).
  std::string drives;
  // The scripted user's actions, usually built with Script(...).
  std::string script;
  // The whole KeyEvents sequence, compared in order and in full.
  std::vector<std::string> keyEvents;
  std::vector<std::string> revisions;  // each drive's revision afterwards
  // The image list given to PackageJson; rows that test images set their own.
  std::string images = kOneImage;
  // Runs on the installed block after it is copied, to damage it in a chosen way.
  std::function<void(std::uint8_t*)> corrupt = {};
  // Runs last, after the checks every row shares, for the expectations specific to the row.
  std::function<void(const Transcript&)> check = {};
  // Set only for a row that needs a backend between the program and the simulated machine; such
  // rows may be skipped.
  Interpose interpose = {};
};

// Makes gtest print a row by its name instead of dumping the struct's bytes.
void PrintTo(const Scenario& s, std::ostream* os) {
  *os << s.name;
}

// Index of the first event after the user clicked Update.
std::size_t AfterUpdateClick(const Transcript& t) {
  // The index of the click event itself, so counts taken from it include everything the click
  // caused. It is events.size() when Update was never clicked, which makes windows starting there
  // empty.
  return t.Find(
      [](const json& e) { return e.at("ev") == "user" && e.value("name", "") == "cmdUpdate"; });
}

// Ejects and loads; the verified download's own stop does not move the tray.
int TrayMoves(const Transcript& t, const std::string& drive) {
  // The total number of eject and load commands the drive received over the whole run.
  return t.Commands(drive, kEject) + t.Commands(drive, kLoad);
}

// Whether `text` appears anywhere in the list of texts.
bool Contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The status texts the disc and tray check showed, from the click on Update
// until the programming state: each text once, however many paints showed it.
std::vector<std::string> CheckTexts(const Transcript& t) {
  // Only the lblMsg texts of the main window count. The loop stops at the first maroon one, which
  // marks the programming state.
  std::vector<std::string> out;
  for (std::size_t i = AfterUpdateClick(t); i < t.events.size(); ++i) {
    const json& e = t.events[i];
    if (e.at("ev") != "control" || e.value("name", "") != "lblMsg") continue;
    if (e.at("color") == "maroon") break;
    const std::string text = e.at("text");
    // Only adjacent repeats collapse: the paints "Tray Out ...", "Tray Out ...", "Tray In ..."
    // give {"Tray Out ...", "Tray In ..."}, but a text shown again after another one is listed
    // again.
    if (out.empty() || out.back() != text) out.push_back(text);
  }
  return out;
}

// The first text the programming state showed.
std::string FirstProgrammingText(const Transcript& t) {
  // The first lblMsg text painted maroon, or an empty string when the programming state was never
  // shown.
  const std::size_t at = t.Find([](const json& e) {
    return e.at("ev") == "control" && e.value("name", "") == "lblMsg" && e.at("color") == "maroon";
  });
  return at < t.events.size() ? t.events[at].at("text").get<std::string>() : "";
}

// Once the program is asked to end, the check sends the drive nothing more:
// no tray movement, no further wait, and nothing is downloaded.
void NothingSentAfterTerminate(const Transcript& t) {
  // The ASSERT returns only from this helper, so the caller's own expectations after it still run.
  const std::size_t end = t.Find([](const json& e) { return e.at("ev") == "terminate"; });
  ASSERT_LT(end, t.events.size());
  // An empty prefix counts every command E: received from the terminate event on.
  EXPECT_EQ(t.Commands("E:", "", end), 0);
  // Counted over the whole run, so no write may happen even before the terminate.
  EXPECT_EQ(t.Commands("E:", kWriteBuffer), 0);
}

// The start-up sequence and every way it ends the program.
const Scenario kStartup[] = {
    {.name = "EmptyPackage",
     .status = 3,
     .settings = {},
     .drives = kOneDrive,
     .script = Script(R"({"answer": "OK"})"),
     .keyEvents = {kNoFirmware, "terminate"},
     .revisions = {"B100"},
     .images = "[]",
     .check = [](const Transcript& t) { EXPECT_EQ(t.Commands("E:"), 0) << "no drive scanned"; }},
    {.name = "TooManyImages",
     .status = 3,
     .settings = {},
     .drives = kOneDrive,
     .script = Script(R"({"answer": "OK"})"),
     .keyEvents = {kDamaged, "terminate"},
     .revisions = {"B100"},
     .corrupt = [](std::uint8_t* b) { b[kHowManyBinEntry.ValueOffset()] = '5'; },
     .check = [](const Transcript& t) { EXPECT_EQ(t.Commands("E:"), 0); }},
    {.name = "ImagesOverlapChinese",
     .status = 3,
     .settings = {.LANGUAGE = '1'},
     .drives = kOneDrive,
     .script = Script(R"({"answer": "OK"})"),
     .keyEvents = {kDamaged, "terminate"},
     .revisions = {"B100"},
     .images = '[' + ImageFor() + ", " + ImageFor("B2ZZ", 65536, "B200", "B2ZZ") + ']',
     .corrupt =
         [](std::uint8_t* b) {
           // Image 2 starts inside image 1.
           std::memcpy(b + BinStartDigitsOffset(2), "0000004096", 10);
         },
     .check = [](const Transcript& t) { EXPECT_EQ(t.Commands("E:"), 0); }},
    {.name = "ImageOutsideAreaJapanese",
     .status = 3,
     .settings = {.LANGUAGE = '2'},
     .drives = kOneDrive,
     .script = Script(R"({"answer": "OK"})"),
     .keyEvents = {kDamaged, "terminate"},
     .revisions = {"B100"},
     .corrupt = [](std::uint8_t* b) { std::memcpy(b + BinStartDigitsOffset(1), "0002095104", 10); },
     .check = [](const Transcript& t) { EXPECT_EQ(t.Commands("E:"), 0); }},
    {.name = "AccessDenied",
     .status = 5,
     .settings = {},
     .drives = Drives(R"({"root": "E:\\", "faults": {"open_error": 5}})"),
     .script = Script(""),
     .keyEvents = {"box \"Error ...\" \"Access denied ! You must have administrator privilege to "
                   "flash drives.\"",
                   "terminate"},
     .revisions = {"B100"}},
    {.name = "AccessDeniedJapanese",
     .status = 5,
     .settings = {.LANGUAGE = '2'},
     .drives = Drives(R"({"root": "E:\\", "faults": {"open_error": 5}})"),
     .script = Script(""),
     .keyEvents =
         {"box \"エラー ...\" \"アクセスが拒否されました。ファームウェアをアップデートするため"
          "に、管理者の権限が必要です。\"",
          "terminate"},
     .revisions = {"B100"}},
    {.name = "NoMatchedDriveStyle0",
     .status = 4,
     .settings = {.WARNING = '1'},
     .drives = Drives(kOtherDrive),
     .script = Script(R"({"answer": "OK"})"),
     .keyEvents = {Dlg("Error",
                       "No matched drive detected !\nThis utility is only for ORVA CD-RW  QMZ418T "
                       "drive.\n\nDetected drives :\n" +
                           kOtherLine + "\n",
                       "OK"),
                   "terminate"},
     .revisions = {"1.02"}},
    {.name = "NoDriveAtAllStyle0",
     .status = 4,
     .settings = {},
     .drives = Drives(""),
     .script = Script(R"({"answer": "OK"})"),
     .keyEvents = {Dlg("Error",
                       "No matched drive detected !\nThis utility is only for ORVA CD-RW  QMZ418T "
                       "drive.\n\nDetected drives :\n",
                       "OK"),
                   "terminate"},
     .revisions = {}},
    {.name = "NoMatchedDriveChinese",
     .status = 4,
     .settings = {.LANGUAGE = '1'},
     .drives = Drives(kOtherDrive),
     .script = Script(R"({"answer": "OK"})"),
     .keyEvents = {Dlg("Error",
                       "找不到符合條件的光碟機 !\n這個更新程式只適用於 ORVA CD-RW  QMZ418T "
                       "這個型號的光碟機.\n\nDetected drives :\n" +
                           kOtherLine + "\n",
                       "OK"),
                   "terminate"},
     .revisions = {"1.02"}},
    {.name = "NoMatchedDriveStyle1",
     .status = 4,
     .settings = {.VISUAL_STYLE = '1'},
     .drives = Drives(kOtherDrive),
     .script = Script(R"({"answer": "OK"})"),
     .keyEvents = {Dlg("Error", "The DVD/CD Drive you use need not apply to this updating program.",
                       "OK"),
                   "terminate"},
     .revisions = {"1.02"}},
    {.name = "NoMatchedDriveStyle2",
     .status = 4,
     .settings = {.VISUAL_STYLE = '2'},
     .drives = Drives(kOtherDrive),
     .script = Script(R"({"answer": "OK"})"),
     .keyEvents = {Dlg("Error", "", "OK"), "terminate"},
     .revisions = {"1.02"}},
    {.name = "NoMatchedDriveInAutomaticMode",
     .status = 4,
     .settings = {.AUTOMODE = '1'},
     .drives = Drives(kOtherDrive),
     .script = Script(R"({"answer": "OK"})"),
     .keyEvents = {Dlg("Error",
                       "No matched drive detected !\nThis utility is only for ORVA CD-RW  QMZ418T "
                       "drive.\n\nDetected drives :\n" +
                           kOtherLine + "\n",
                       "OK"),
                   "terminate"},
     .revisions = {"1.02"}},
    {.name = "Warning2Declined",
     .settings = {.WARNING = '2'},
     .drives = kOneDrive,
     .script = Script(R"({"answer": "No"})"),
     .keyEvents = {Dlg("Warning", kNoticeW2, "No"), "terminate"},
     .revisions = {"B100"}},
    {.name = "ChecklistCancelledEvenWithWarning0",
     .settings = {.VISUAL_STYLE = '1', .WARNING = '0'},
     .drives = kOneDrive,
     .script = Script(R"({"answer": "Cancel"})"),
     .keyEvents = {Dlg("Warning", kChecklist, "Cancel"), "terminate"},
     .revisions = {"B100"}},
    {.name = "Warning3IsNoWarning",
     .settings = {.WARNING = '3'},
     .drives = kOneDrive,
     .script = Script(""),
     .keyEvents = {"click cmdClose", "terminate"},
     .revisions = {"B100"}},
    {.name = "TitleBarCloseIsRefused",
     .settings = {},
     .drives = kOneDrive,
     .script = Script(R"({"close_window": true})"),
     .keyEvents = {"close refused", "click cmdClose", "terminate"},
     .revisions = {"B100"}},
    {.name = "TwoMatchedAmongFour",
     .settings = {.WARNING = '1'},
     .drives = Drives(kOtherDrive + R"(, {"root": "F:\\", "revision": "B100"},
                      {"root": "G:\\", "revision": "B120"},
                      {"root": "H:\\", "vendor": "ORVA", "product": "DVD-ROM X", "revision": "B100"})"),
     .script = Script(R"({"answer": "Yes"})"),
     .keyEvents = {Dlg("Warning", kNoticeW1, "Yes"), "click cmdClose", "terminate"},
     .revisions = {"1.02", "B100", "B120", "B100"},
     .check =
         [](const Transcript& t) {
           // The first list event is the list the scan built: one line for each of the four
           // drives, including the foreign ones.
           const json list = t.Of("list").front();
           EXPECT_EQ(list.at("lines").size(), 4u);
           // Index 1 is F:, the first drive the image rules take, since E: at index 0 is
           // kOtherDrive.
           EXPECT_EQ(list.at("selected"), 1);
         }},
};

// Updates: visual styles, restart choices, the questions before an update.
const Scenario kUpdates[] = {
    {.name = "Style0NoWarningStaysOpen",
     .settings = {},
     .drives = kOneDrive,
     .script = Script(R"({"click": "cmdUpdate"}, {"answer": "OK"})"),
     .keyEvents = {"click cmdUpdate", kSuccess, "click cmdClose", "terminate"},
     .revisions = {"B1ZZ"},
     .check =
         [](const Transcript& t) {
           // The tray is never moved without the disc check.
           EXPECT_EQ(TrayMoves(t, "E:"), 0);
           // The rebuilt list shows the new revision.
           EXPECT_EQ(t.Of("list").back().at("lines")[0],
                     " 0-0-0-0 E:ORVA    CD-RW  QMZ418T   B1ZZ");
           // After a style 0 update that stays open, the last percentage shown is "0 %".
           EXPECT_EQ(t.TextsOf("lblPercent").back(), "0 %");
         }},
    {.name = "Style0Warning1RestartNow",
     .settings = {.CHKDISC = '1', .REBOOT = '1', .WARNING = '1'},
     .drives = kOneDrive,
     .script = Script(R"({"answer": "Yes"}, {"select": 0}, {"click": "cmdUpdate"},
                         {"answer": "OK"}, {"answer": "cmdRebootNow"})"),
     .keyEvents = {Dlg("Warning", kNoticeW1, "Yes"), "select 0", "click cmdUpdate", kSuccess,
                   "TReboot -> cmdRebootNow", "reboot 6", "terminate"},
     .revisions = {"B1ZZ"},
     .check =
         [](const Transcript& t) {
           // An empty drive with a closed tray passes the check without a tray movement.
           EXPECT_EQ(TrayMoves(t, "E:"), 0);
           // The disc and tray check does run with CHKDISC '1'; it just needs no tray movement for
           // an empty drive with a closed tray.
           EXPECT_TRUE(Contains(t.TextsOf("lblMsg"), "Check Disc & Tray Status..."));
         }},
    {.name = "Style0RestartLater",
     .settings = {.REBOOT = '1'},
     .drives = kOneDrive,
     .script = Script(R"({"click": "cmdUpdate"}, {"answer": "OK"}, {"answer": "cmdRebootLater"})"),
     .keyEvents = {"click cmdUpdate", kSuccess, "TReboot -> cmdRebootLater", "terminate"},
     .revisions = {"B1ZZ"}},
    {.name = "Style0CloseAfterSuccess",
     .settings = {.CLOSEAP = '1'},
     .drives = kOneDrive,
     .script = Script(R"({"click": "cmdUpdate"}, {"answer": "OK"})"),
     .keyEvents = {"click cmdUpdate", kSuccess, "terminate"},
     .revisions = {"B1ZZ"}},
    {.name = "Style1ConfirmEjectRestart",
     .settings = {.VISUAL_STYLE = '1', .CHKDISC = '1', .WARNING = '2'},
     .drives = kOneDrive,
     .script = Script(R"({"answer": "OK"}, {"click": "cmdUpdate"}, {"answer": "cmdOK"},
                         {"answer": "cmdRebootZEMONow"})"),
     .keyEvents = {Dlg("Warning", kChecklist, "OK"), "click cmdUpdate", "TUpdateCfm -> cmdOK",
                   "TRebootZEMO -> cmdRebootZEMONow", "reboot 6", "terminate"},
     .revisions = {"B1ZZ"},
     .check =
         [](const Transcript& t) {
           // The first form is the update confirmation, which shows the drive's current revision
           // and the image's.
           const json form = t.Of("form").front();
           EXPECT_EQ(form.at("texts").at("lblOldFW"), "B100");
           EXPECT_EQ(form.at("texts").at("lblNewFW"), "B1ZZ");
           // One eject, before the download, and no load: no disc check in style 1.
           EXPECT_EQ(TrayMoves(t, "E:"), 1);
           // The first eject command sent to any drive; only E: exists in this row.
           const std::size_t eject = t.Find([](const json& e) {
             return e.at("ev") == "cdb" && e.at("cdb").get<std::string>().rfind(kEject, 0) == 0;
           });
           // Equal counts from the eject and from the start mean that no write-buffer command came
           // before the eject.
           EXPECT_EQ(t.Commands("E:", kWriteBuffer, eject), t.Commands("E:", kWriteBuffer));
         }},
    {.name = "Style1ConfirmationCancelled",
     .settings = {.VISUAL_STYLE = '1'},
     .drives = kOneDrive,
     .script = Script(R"({"answer": "OK"}, {"click": "cmdUpdate"}, {"answer": "cmdCancel"})"),
     .keyEvents = {Dlg("Warning", kChecklist, "OK"), "click cmdUpdate", "TUpdateCfm -> cmdCancel",
                   "terminate"},
     .revisions = {"B100"},
     .check = [](const Transcript& t) { EXPECT_EQ(t.Commands("E:", "", AfterUpdateClick(t)), 0); }},
    {.name = "Style1ConfirmationClosedOtherwiseGoesOn",
     .settings = {.VISUAL_STYLE = '1'},
     .drives = kOneDrive,
     .script = Script(R"({"answer": "OK"}, {"click": "cmdUpdate"}, {"answer": "close"},
                         {"answer": "cmdRebootZEMONow"})"),
     .keyEvents = {Dlg("Warning", kChecklist, "OK"), "click cmdUpdate", "TUpdateCfm -> close",
                   "TRebootZEMO -> cmdRebootZEMONow", "reboot 6", "terminate"},
     .revisions = {"B1ZZ"}},
    {.name = "Style2StaysOpenWithDone",
     .settings = {.VISUAL_STYLE = '2', .CHKDISC = '1', .REBOOT = '1', .WARNING = '2'},
     .drives = kOneDrive,
     .script = Script(R"({"click": "cmdUpdate"})"),
     .keyEvents = {"click cmdUpdate", "click cmdClose", "terminate"},
     .revisions = {"B1ZZ"},
     .check =
         [](const Transcript& t) {
           // A style 2 update that stays open ends with "Done." and 100 % in the main window.
           EXPECT_EQ(t.TextsOf("lblMsg").back(), "Done.");
           EXPECT_EQ(t.TextsOf("lblPercent").back(), "100 %");
           // With CHKDISC '1', an empty drive with a closed tray still needs no tray movement.
           EXPECT_EQ(TrayMoves(t, "E:"), 0);
         }},
    {.name = "Style2CloseAfterSuccess",
     .settings = {.VISUAL_STYLE = '2', .CLOSEAP = '1'},
     .drives = kOneDrive,
     .script = Script(R"({"click": "cmdUpdate"})"),
     .keyEvents = {"click cmdUpdate", "terminate"},
     .revisions = {"B1ZZ"}},
    {.name = "AlreadyCurrentAskedAndAccepted",
     .settings = {.N2OMESSAGE = '1'},
     .drives = Drives(R"({"root": "E:\\", "revision": "B1ZZ"})"),
     .script = Script(R"({"click": "cmdUpdate"}, {"answer": "Yes"}, {"answer": "OK"})"),
     .keyEvents = {"click cmdUpdate",
                   Dlg("Warning",
                       "Your drive's Firmware is already the most updated !\n Do you wish to "
                       "continue ?",
                       "Yes"),
                   kSuccess, "click cmdClose", "terminate"},
     .revisions = {"B1ZZ"},
     .check = [](const Transcript& t) { EXPECT_GT(t.Commands("E:", kWriteBuffer), 0); }},
    {.name = "AlreadyCurrentDeclined",
     .settings = {.N2OMESSAGE = '1', .CHKDISC = '1'},
     .drives = Drives(R"({"root": "E:\\", "revision": "B1ZZ"})"),
     .script = Script(R"({"click": "cmdUpdate"}, {"answer": "No"})"),
     .keyEvents = {"click cmdUpdate",
                   Dlg("Warning",
                       "Your drive's Firmware is already the most updated !\n Do you wish to "
                       "continue ?",
                       "No"),
                   "terminate"},
     .revisions = {"B1ZZ"},
     .check = [](const Transcript& t) { EXPECT_EQ(t.Commands("E:", "", AfterUpdateClick(t)), 0); }},
    {.name = "AlreadyCurrentWithoutQuestion",
     .settings = {.N2OMESSAGE = '0'},
     .drives = Drives(R"({"root": "E:\\", "revision": "B1ZZ"})"),
     .script = Script(R"({"click": "cmdUpdate"}, {"answer": "OK"})"),
     .keyEvents = {"click cmdUpdate", kSuccess, "click cmdClose", "terminate"},
     .revisions = {"B1ZZ"}},
    {.name = "FailedDownload",
     .status = 1,
     .settings = {.CHKDISC = '1', .REBOOT = '1', .CLOSEAP = '0'},
     .drives = Drives(R"({"root": "E:\\", "revision": "B100",
                        "faults": {"write_fail": {"block": 3, "passes": 3}}})"),
     .script = Script(R"({"click": "cmdUpdate"}, {"answer": "OK"})"),
     .keyEvents = {"click cmdUpdate", kFailure, "terminate"},
     .revisions = {"B100"},
     .check =
         [](const Transcript& t) {
           // The drive was re-identified before the report.
           const std::size_t inquiry = t.Find([](const json& e) {
             // The first control event showing "Inquiry ...", from any control.
             return e.at("ev") == "control" && e.value("text", "") == "Inquiry ...";
           });
           // The first dialog of any kind, which in this row is the failure report.
           const std::size_t report = t.Find([](const json& e) { return e.at("ev") == "dialog"; });
           EXPECT_LT(inquiry, report);
           // Subtracting the two counts leaves the inquiry commands sent after "Inquiry ..." was
           // shown and before the report. There must be at least one.
           EXPECT_GT(t.Commands("E:", "12", inquiry) - t.Commands("E:", "12", report), 0);
         }},
    {.name = "FailedDownloadStyle2CloseAp0StillEnds",
     .status = 1,
     .settings = {.VISUAL_STYLE = '2'},
     .drives = Drives(R"({"root": "E:\\", "revision": "B100",
                        "faults": {"reject_commit": true}})"),
     .script = Script(R"({"click": "cmdUpdate"}, {"answer": "OK"})"),
     .keyEvents = {"click cmdUpdate", kFailure, "terminate"},
     .revisions = {"B100"}},
    {.name = "VendorPathImage",
     .settings = {},
     .drives = kOneDrive,
     .script = Script(R"({"click": "cmdUpdate"}, {"answer": "OK"})"),
     .keyEvents = {"click cmdUpdate", kSuccess, "click cmdClose", "terminate"},
     .revisions = {"B1ZZ"},
     .images = '[' + ImageFor("B1ZZ", 131072) + ']',
     .check =
         [](const Transcript& t) {
           // A 131072-byte image goes through the vendor commands, as the header's ImageFor
           // comment says, and through no write-buffer command at all.
           EXPECT_GT(t.Commands("E:", kVendorDownload), 0);
           EXPECT_EQ(t.Commands("E:", kWriteBuffer), 0);
         }},
    {.name = "SecondImageForNewerDrives",
     .settings = {},
     .drives = Drives(R"({"root": "E:\\", "revision": "B205"})"),
     .script = Script(R"({"click": "cmdUpdate"}, {"answer": "OK"})"),
     .keyEvents = {"click cmdUpdate", kSuccess, "click cmdClose", "terminate"},
     .revisions = {"B2ZZ"},
     .images = '[' + ImageFor() + ", " + ImageFor("B2ZZ", 65536, "B200", "B2ZZ") + ']',
     .check = [](const Transcript& t) { EXPECT_EQ(t.TextsOf("lblNewFW").front(), "B2ZZ"); }},
};

// The disc and tray check of visual style 0, and what the user does there.
const Scenario kDiscAndTray[] = {
    {.name = "DiscInTheTray",
     .settings = {.CHKDISC = '1'},
     .drives = Drives(R"({"root": "E:\\", "revision": "B100", "medium": true})"),
     .script = Script(R"({"click": "cmdUpdate"},
                         {"answer": "OK", "drive": {"name": "E:", "medium": false}},
                         {"answer": "OK"})"),
     .keyEvents = {"click cmdUpdate", Dlg("Warning", "Please remove the disc.", "OK"), kSuccess,
                   "click cmdClose", "terminate"},
     .revisions = {"B1ZZ"},
     .check =
         [](const Transcript& t) {
           // Each status text once, in order; the second pass finds the drive
           // empty and keeps the last text, which the programming state takes on.
           EXPECT_EQ(CheckTexts(t), (std::vector<std::string>{"Tray Out ...", "Tray In ...",
                                                              "Waiting Drive Ready ..."}));
           // The programming state's first text is the last one the check showed, not a text of
           // its own.
           EXPECT_EQ(FirstProgrammingText(t), "Waiting Drive Ready ...");
           // One eject to take the disc out and one load once it is gone.
           EXPECT_EQ(TrayMoves(t, "E:"), 2);  // eject, load
         }},
    {.name = "LockedDisc",
     .settings = {.CHKDISC = '1'},
     .drives = Drives(R"({"root": "E:\\", "revision": "B100", "medium": true, "locked": true})"),
     .script = Script(R"({"click": "cmdUpdate"},
                         {"answer": "OK", "drive": {"name": "E:", "medium": false, "locked": false}},
                         {"answer": "OK"})"),
     .keyEvents = {"click cmdUpdate",
                   Dlg("Warning",
                       "Disc detected in drive. Unable to eject the disc , maybe locked by other "
                       "program\n\nPlease remove the disc manually.",
                       "OK"),
                   kSuccess, "click cmdClose", "terminate"},
     .revisions = {"B1ZZ"}},
    {.name = "OpenTrayIsClosed",
     .settings = {.CHKDISC = '1'},
     .drives = Drives(R"({"root": "E:\\", "revision": "B100", "tray": "open"})"),
     .script = Script(R"({"click": "cmdUpdate"}, {"answer": "OK"})"),
     .keyEvents = {"click cmdUpdate", kSuccess, "click cmdClose", "terminate"},
     .revisions = {"B1ZZ"},
     .check =
         [](const Transcript& t) {
           // An open tray skips the eject: the check only pushes the tray in and waits.
           EXPECT_EQ(CheckTexts(t),
                     (std::vector<std::string>{"Tray In ...", "Waiting Drive Ready ..."}));
           EXPECT_EQ(FirstProgrammingText(t), "Waiting Drive Ready ...");
           // Only the load.
           EXPECT_EQ(TrayMoves(t, "E:"), 1);
         }},
    {.name = "TrayThatWillNotClose",
     .settings = {.CHKDISC = '1'},
     .drives = Drives(R"({"root": "E:\\", "revision": "B100", "tray": "open",
                        "faults": {"transport_failure_on": ["1B"]}})"),
     .script = Script(R"({"click": "cmdUpdate"},
                         {"answer": "OK", "drive": {"name": "E:", "tray": "closed"}},
                         {"answer": "OK"})"),
     .keyEvents = {"click cmdUpdate", Dlg("Warning", "Please push the tray in.", "OK"), kSuccess,
                   "click cmdClose", "terminate"},
     .revisions = {"B1ZZ"}},
    // Close while the check processes messages: no dialog after the program
    // is asked to end, no tray movement, no download.
    {.name = "CloseWhileTheTrayGoesInAfterTheDisc",
     .settings = {.CHKDISC = '1'},
     .drives = Drives(R"({"root": "E:\\", "revision": "B100", "medium": true})"),
     .script = Script(R"({"click": "cmdUpdate"},
                         {"answer": "OK", "drive": {"name": "E:", "medium": false}},
                         {"click": "cmdClose", "busy": true})"),
     .keyEvents = {"click cmdUpdate", Dlg("Warning", "Please remove the disc.", "OK"),
                   "click cmdClose", "terminate"},
     .revisions = {"B100"},
     .check =
         [](const Transcript& t) {
           // The disc was taken out, but Close arrived before the tray was pushed back in.
           NothingSentAfterTerminate(t);
           // Not even the load that would have ended the check was sent.
           EXPECT_EQ(t.Commands("E:", kLoad), 0);
         }},
    {.name = "CloseWhileAnOpenTrayGoesIn",
     .settings = {.CHKDISC = '1'},
     .drives = Drives(R"({"root": "E:\\", "revision": "B100", "tray": "open"})"),
     .script = Script(R"({"click": "cmdUpdate"}, {"click": "cmdClose", "busy": true})"),
     .keyEvents = {"click cmdUpdate", "click cmdClose", "terminate"},
     .revisions = {"B100"},
     .check =
         [](const Transcript& t) {
           // The busy Close arrives while the open tray is about to be pushed in.
           NothingSentAfterTerminate(t);
           // With the tray open from the start, no eject was needed and no load was sent.
           EXPECT_EQ(TrayMoves(t, "E:"), 0);
         }},
    // The second click on Update, which does nothing, takes the paint of
    // "Tray In ..."; Close comes with "Waiting Drive Ready ...", before the
    // tray could be found still open.
    {.name = "CloseWhileWaitingForTheDrive",
     .settings = {.CHKDISC = '1'},
     .drives = Drives(R"({"root": "E:\\", "revision": "B100", "tray": "open",
                        "faults": {"transport_failure_on": ["1B"]}})"),
     .script = Script(R"({"click": "cmdUpdate"}, {"click": "cmdUpdate", "busy": true},
                         {"click": "cmdClose", "busy": true})"),
     .keyEvents = {"click cmdUpdate", "click cmdUpdate", "click cmdClose", "terminate"},
     .revisions = {"B100"},
     .check =
         [](const Transcript& t) {
           // The load command fails in transport here, so the check is still waiting when Close
           // comes.
           NothingSentAfterTerminate(t);
           // The last status text is the one the check showed while it waited.
           EXPECT_EQ(t.TextsOf("lblMsg").back(), "Waiting Drive Ready ...");
         }},
};

// The check gives up after five passes: the job is not started, nothing is
// written, and the update ends as failed.
const std::string kRemoveDisc = Dlg("Warning", "Please remove the disc.", "OK");

// The shared check of the rows that give up on the disc check: no firmware command of either kind
// was sent.
void NothingWritten(const Transcript& t) {
  EXPECT_EQ(t.Commands("E:", kWriteBuffer), 0);
  EXPECT_EQ(t.Commands("E:", kVendorDownload), 0);
  // Exactly four eject and four load commands, matching the four remove-the-disc dialogs these
  // rows expect before the failure.
  EXPECT_EQ(t.Commands("E:", kEject), 4);
  EXPECT_EQ(t.Commands("E:", kLoad), 4);
}

// Both rows take NothingWritten as their check and expect exit status 1 with four warnings before
// the failure box.
const Scenario kDiscCheckWayOut[] = {
    // Empty, but never ready: each pass takes it for a drive with a disc.
    {.name = "EmptyDriveThatNeverBecomesReady",
     .status = 1,
     .settings = {.CHKDISC = '1'},
     .drives = Drives(R"({"root": "E:\\", "revision": "B100", "ready_after_polls": -1})"),
     .script = Script(R"({"click": "cmdUpdate"}, {"answer": "OK"}, {"answer": "OK"},
                         {"answer": "OK"}, {"answer": "OK"}, {"answer": "OK"})"),
     .keyEvents = {"click cmdUpdate", kRemoveDisc, kRemoveDisc, kRemoveDisc, kRemoveDisc, kFailure,
                   "terminate"},
     .revisions = {"B100"},
     .check = NothingWritten},
    // Enter held down while nobody takes the disc out: the transcript ends.
    {.name = "HeldEnterAgainstALoadedDisc",
     .status = 1,
     .settings = {.CHKDISC = '1'},
     .drives = Drives(R"({"root": "E:\\", "revision": "B100", "medium": true})"),
     .script = Script(R"({"click": "cmdUpdate"}, {"answer": "hold enter"})"),
     .keyEvents = {"click cmdUpdate", kRemoveDisc, kRemoveDisc, kRemoveDisc, kRemoveDisc, kFailure,
                   "terminate"},
     .revisions = {"B100"},
     .check = NothingWritten},
};

// Automatic mode: every matched drive at once, no question, one completion.
const Scenario kAutomatic[] = {
    {.name = "TwoDrivesStyle0",
     .settings = {.CHKDISC = '1', .REBOOT = '1', .AUTOMODE = '1', .WARNING = '1'},
     .drives = Drives(R"({"root": "E:\\", "revision": "B100"},
                      {"root": "F:\\", "revision": "B120"})"),
     .script = Script(R"({"answer": "Yes"}, {"answer": "OK"}, {"answer": "cmdRebootNow"})"),
     .keyEvents = {Dlg("Warning", kNoticeW1, "Yes"), kSuccess, "TReboot -> cmdRebootNow",
                   "reboot 6", "terminate"},
     .revisions = {"B1ZZ", "B1ZZ"},
     .check =
         [](const Transcript& t) {
           // The update procedure (its tray check) ran before the window was
           // first shown.
           const std::size_t shown = t.Find(
               [](const json& e) { return e.at("ev") == "window" && e.at("visible") == true; });
           // Subtracting the count from `shown` on leaves the commands beginning "4A" that E:
           // received before the window was first visible. There must be at least one.
           EXPECT_GT(t.Commands("E:", "4A") - t.Commands("E:", "4A", shown), 0);
           // The same for F:; in automatic mode both drives are handled before the window appears.
           EXPECT_GT(t.Commands("F:", "4A") - t.Commands("F:", "4A", shown), 0);
           // The last list, rebuilt after the update, shows both drives at B1ZZ.
           const auto lines = t.Of("list").back().at("lines");
           EXPECT_EQ(lines[0], " 0-0-0-0 E:ORVA    CD-RW  QMZ418T   B1ZZ");
           EXPECT_EQ(lines[1], " 0-0-1-0 F:ORVA    CD-RW  QMZ418T   B1ZZ");
           // Each matching text adds one, since the bool converts to int.
           int inquiries = 0;
           for (const std::string& s : t.TextsOf("lblMsg")) inquiries += s == "Inquiry ...";
           // A single "Inquiry ..." text covers the re-identification of both drives.
           EXPECT_EQ(inquiries, 1);
         }},
    {.name = "OnlyMatchedDrivesStyle1",
     .settings = {.VISUAL_STYLE = '1', .AUTOMODE = '1'},
     .drives = Drives(kOtherDrive + R"(, {"root": "F:\\", "revision": "B100"},
                      {"root": "G:\\", "revision": "B1A0"})"),
     .script = Script(R"({"answer": "OK"}, {"answer": "cmdRebootZEMONow"})"),
     .keyEvents = {Dlg("Warning", kChecklist, "OK"), "TRebootZEMO -> cmdRebootZEMONow", "reboot 6",
                   "terminate"},
     .revisions = {"1.02", "B1ZZ", "B1ZZ"},
     .check =
         [](const Transcript& t) {
           // E: is kOtherDrive, so automatic mode leaves it untouched.
           EXPECT_EQ(t.Commands("E:", kWriteBuffer), 0);
           EXPECT_EQ(TrayMoves(t, "E:"), 0);
           // Each matched drive gets exactly one eject; F: is one of the two drives the rules
           // take.
           EXPECT_EQ(t.Commands("F:", kEject), 1);  // ejected, no confirmation in automatic mode
           // G: at B1A0 lies within the rule's B100 to B1ZZ range, so it is updated too.
           EXPECT_EQ(t.Commands("G:", kEject), 1);
         }},
    {.name = "OneOfTwoFails",
     .status = 1,
     .settings = {.AUTOMODE = '1'},
     .drives = Drives(R"({"root": "E:\\", "revision": "B100"},
                      {"root": "F:\\", "revision": "B100", "faults": {"reject_profile": true,
                       "readback_mismatch": {"block": 0, "passes": 3}}})"),
     .script = Script(R"({"answer": "OK"})"),
     .keyEvents = {kFailure, "terminate"},
     .revisions = {"B1ZZ", "B100"}},
};

// The texts of the other languages where the user sees them.
const Scenario kLanguages[] = {
    {.name = "ChineseSuccessAndRestart",
     .settings = {.LANGUAGE = '1', .REBOOT = '1'},
     .drives = kOneDrive,
     .script = Script(R"({"click": "cmdUpdate"}, {"answer": "OK"}, {"answer": "cmdRebootNow"})"),
     .keyEvents = {"click cmdUpdate", Dlg("Information", "韌體已經更新成功 !", "OK"),
                   "TReboot -> cmdRebootNow", "reboot 6", "terminate"},
     .revisions = {"B1ZZ"},
     .check =
         [](const Transcript& t) {
           // The main window's label, button and message texts take the package's language from
           // the first paint on.
           EXPECT_EQ(t.TextsOf("Label1").front(), "請選擇您要更新的光碟機");
           EXPECT_EQ(t.TextsOf("cmdUpdate").front(), "更新");
           EXPECT_EQ(t.TextsOf("lblUpdateMsg").front(), "光碟機韌體將被更新 , 從");
           // In style 0 there is no confirmation form, so the first form event is the restart
           // warning.
           const json reboot = t.Of("form").front();
           EXPECT_EQ(reboot.at("caption"), "重新啟動警告");
           EXPECT_EQ(reboot.at("texts").at("Label1"), "您的電腦必須重新啟動 !");
           // The completion text appears among the status texts in the chosen language.
           EXPECT_TRUE(Contains(t.TextsOf("lblMsg"), "完成"));
         }},
    {.name = "JapaneseFailure",
     .status = 1,
     .settings = {.LANGUAGE = '2', .CHKDISC = '1'},
     .drives = Drives(R"({"root": "E:\\", "revision": "B100", "medium": true,
                        "faults": {"write_fail": {"block": 0, "passes": 3}}})"),
     .script = Script(R"({"click": "cmdUpdate"},
                         {"answer": "OK", "drive": {"name": "E:", "medium": false}},
                         {"answer": "OK"})"),
     .keyEvents = {"click cmdUpdate", Dlg("Warning", "ディスクを取り外してください。", "OK"),
                   Dlg("Error",
                       "ファームウェアアップデートができません。ベンダーにご連絡ください。", "OK"),
                   "terminate"},
     .revisions = {"B100"},
     .check =
         [](const Transcript& t) {
           // Some texts are not translated: the arrow between the two revisions reads the same in
           // every language.
           EXPECT_EQ(t.TextsOf("lblTo").front(), "->");
           const auto texts = t.TextsOf("lblMsg");
           // The check's tray text and the identification text both appear in the package's
           // language.
           EXPECT_TRUE(Contains(texts, "トレイアウト ..."));
           EXPECT_TRUE(Contains(texts, "ID Stringを確認中 ..."));
         }},
    {.name = "JapaneseConfirmation",
     .settings = {.VISUAL_STYLE = '1', .LANGUAGE = '2'},
     .drives = kOneDrive,
     .script = Script(R"({"answer": "OK"}, {"click": "cmdUpdate"}, {"answer": "enter"},
                         {"answer": "cmdRebootZEMONow"})"),
     .keyEvents =
         {Dlg("Warning",
              "下記の注意事項をご確認のうえ、アップデートを行ってください。\n\n「注意事項」\n"
              "・Windows 上で起動しているアプリケーションはすべて終了してください。\n"
              "（ウィルスチェックプログラムも終了させてください。）\n"
              "・スクリーンセーバーを無効にしてください。\n"
              "・アップデートの際には、周辺機器をすべて取りはずしACアダプタのみ接続してください。\n"
              "・アップデートの際には、ネットワークケーブルをはずしてください。\n"
              "PCカードをご使用の場合には、PCカードを取りはずしてください。\n"
              "・アップデート中に、スタンバイや休止状態に入れないでください。\n"
              "・アップデート中に、シャットダウンしないでください。\n"
              "・アップデートは、必ず「コンピュータの管理者」に所属する\n"
              "ユーザー名でログオンした後に行ってください。\n"
              "また、ユーザー名は、半角英数字で登録されている必要があります。ユーザー名に\n"
              "全角文字をご使用の場合は、半角英数字のユーザー名で新規のアカウントを作成して"
              "ください。",
              "OK"),
          "click cmdUpdate", "TUpdateCfm -> enter", "TRebootZEMO -> cmdRebootZEMONow", "reboot 6",
          "terminate"},
     .revisions = {"B1ZZ"},
     .check =
         [](const Transcript& t) {
           // The first form is the update confirmation, whose button and version label stay in
           // English.
           const json cfm = t.Of("form").front();
           EXPECT_EQ(cfm.at("texts").at("cmdOK"), "OK");
           EXPECT_EQ(cfm.at("texts").at("Label5"), "Version");
           // The last form is the restart warning, whose caption is translated.
           EXPECT_EQ(t.Of("form").back().at("caption"), "再起動警告");
         }},
    {.name = "Language9IsEnglish",
     .settings = {.LANGUAGE = '9'},
     .drives = kOneDrive,
     .script = Script(R"({"click": "cmdUpdate"}, {"answer": "OK"})"),
     .keyEvents = {"click cmdUpdate", kSuccess, "click cmdClose", "terminate"},
     .revisions = {"B1ZZ"},
     .check =
         [](const Transcript& t) {
           // A language value with no texts of its own falls back to the English texts.
           EXPECT_EQ(t.TextsOf("Label1").front(), "Please select target drive");
         }},
};

// One image with a fixed B100 to B1ZZ rule, whose file can carry another revision than new_fw. For
// example, RuleImage("B100-65536.bin", "B1ZZ") packages an image carrying B100 under the name
// B1ZZ.
std::string RuleImage(const std::string& file, const std::string& newFw) {
  return R"([{"file": ")" + file + R"(", "new_fw": ")" + newFw +
         R"(", "rules": [{"low": "B100", "high": "B1ZZ", "vendor": "ORVA    ",)"
         R"( "product": "CD-RW  QMZ418T  "}]}])";
}

// The first control event showing "Inquiry ...", or events.size() when the text never appeared.
std::size_t InquiryShown(const Transcript& t) {
  return t.Find([](const json& e) {
    return e.at("ev") == "control" && e.value("text", "") == "Inquiry ...";
  });
}

// Nothing is written where it must not be, and no failed update passes for a
// success.
const Scenario kSafety[] = {
    {.name = "UnpackedProgramWithAForeignDrive",
     .status = 3,
     .settings = {},
     .drives = Drives(kOtherDrive),
     .script = Script(R"({"answer": "OK"})"),
     .keyEvents = {kNoFirmware, "terminate"},
     .revisions = {"1.02"},
     // The block exactly as the build makes it.
     .corrupt = [](std::uint8_t* b) { WriteShippedPackage(b); },
     .check = [](const Transcript& t) { EXPECT_EQ(t.Commands("E:"), 0) << "no drive reached"; }},
    {.name = "ImageByteChangedAfterPacking",
     .status = 3,
     .settings = {.LANGUAGE = '1'},
     .drives = kOneDrive,
     .script = Script(R"({"answer": "OK"})"),
     .keyEvents = {kDamaged, "terminate"},
     .revisions = {"B100"},
     .corrupt = [](std::uint8_t* b) { b[kImageAreaOffset + 30000] ^= 0x01; },
     .check = [](const Transcript& t) { EXPECT_EQ(t.Commands("E:"), 0) << "no drive reached"; }},
    {.name = "ImageTheDriveCannotRun",
     .status = 1,
     .settings = {.REBOOT = '1'},
     .drives = kOneDrive,
     .script = Script(R"({"click": "cmdUpdate"}, {"answer": "OK"})"),
     .keyEvents = {"click cmdUpdate", kFailure, "terminate"},
     .revisions = {"B100"},
     .images = RuleImage("unrunnable-65536.bin", "B1ZZ"),
     .check =
         [](const Transcript& t) {
           // The image went through the write-buffer commands, so any failure comes after the
           // write, not from its refusal.
           EXPECT_GT(t.Commands("E:", kWriteBuffer), 0) << "the drive took the image";
           // A failed update shows no restart form.
           EXPECT_TRUE(t.Of("form").empty()) << "no restart offered";
           // The list shows what the end state says.
           EXPECT_EQ(t.Of("list").back().at("lines")[0],
                     " 0-0-0-0 E:ORVA    CD-RW  QMZ418T   B100");
         }},
    {.name = "DriveStillReportsItsOldRevision",
     .status = 1,
     .settings = {.VISUAL_STYLE = '1'},
     .drives = kOneDrive,
     .script = Script(R"({"answer": "OK"}, {"click": "cmdUpdate"}, {"answer": "cmdOK"},
                         {"answer": "OK"})"),
     .keyEvents = {Dlg("Warning", kChecklist, "OK"), "click cmdUpdate", "TUpdateCfm -> cmdOK",
                   kFailure, "terminate"},
     .revisions = {"B100"},
     // The drive runs the image, but it carries B100 while NEW_FW says B1ZZ.
     .images = RuleImage("B100-65536.bin", "B1ZZ"),
     .check =
         [](const Transcript& t) {
           // The command beginning "3B 05 01 00 00 00 00 00 00 80" went out once: the write ran to
           // its end before the revision check failed the update.
           EXPECT_EQ(t.Commands("E:", "3B 05 01 00 00 00 00 00 00 80"), 1);
           // The list keeps the drive's own report, B100.
           EXPECT_EQ(t.Of("list").back().at("lines")[0],
                     " 0-0-0-0 E:ORVA    CD-RW  QMZ418T   B100");
         }},
    // The drive runs the image, which reports its boot code's "BOOT" (or
    // "0000") where NEW_FW says B1ZZ: the firmware did not take.
    {.name = "DriveComesBackAsBoot",
     .status = 1,
     .settings = {.REBOOT = '1'},
     .drives = kOneDrive,
     .script = Script(R"({"click": "cmdUpdate"}, {"answer": "OK"})"),
     .keyEvents = {"click cmdUpdate", kFailure, "terminate"},
     .revisions = {"BOOT"},
     .images = RuleImage("BOOT-65536.bin", "B1ZZ"),
     .check =
         [](const Transcript& t) {
           // A drive reporting BOOT is a failure: no restart form is offered.
           EXPECT_TRUE(t.Of("form").empty()) << "no restart offered";
           // The list shows BOOT, the revision the drive reports.
           EXPECT_EQ(t.Of("list").back().at("lines")[0],
                     " 0-0-0-0 E:ORVA    CD-RW  QMZ418T   BOOT");
         }},
    {.name = "DriveComesBackAs0000Automatic",
     .status = 1,
     .settings = {.AUTOMODE = '1'},
     .drives = kOneDrive,
     .script = Script(R"({"answer": "OK"})"),
     .keyEvents = {kFailure, "terminate"},
     .revisions = {"0000"},
     .images = RuleImage("0000-65536.bin", "B1ZZ")},
    // No inquiry answered during the scan: the drive is not identified, and
    // an image without rules (which accepts every drive) does not take it.
    {.name = "UnidentifiedDriveAndACatchAllImage",
     .status = 4,
     .settings = {},
     .drives =
         Drives(R"({"root": "E:\\", "revision": "B300", "faults": {"inquiry_failures": 10}})"),
     .script = Script(R"({"answer": "OK"})"),
     .keyEvents = {Dlg("Error",
                       "No matched drive detected !\nThis utility is only for ORVA CD-RW  QMZ418T "
                       "drive.\n\nDetected drives :\n 0-0-0-0 E:not identified               \n",
                       "OK"),
                   "terminate"},
     .revisions = {"B300"},
     .images = R"([{"file": "B1ZZ-65536.bin", "new_fw": "B1ZZ"}])",
     .check = [](const Transcript& t) { EXPECT_EQ(t.Commands("E:", kWriteBuffer), 0); }},
    // In automatic mode the drive that answered is updated and the one that
    // did not is left alone.
    {.name = "UnidentifiedDriveLeftOutOfAnAutomaticUpdate",
     .status = 0,
     .settings = {.AUTOMODE = '1'},
     .drives = Drives(R"({"root": "E:\\", "revision": "B300", "faults": {"inquiry_failures": 10}},
                         {"root": "F:\\", "revision": "B100"})"),
     .script = Script(R"({"answer": "OK"})"),
     .keyEvents = {kSuccess, "click cmdClose", "terminate"},
     .revisions = {"B300", "B1ZZ"},
     .images = R"([{"file": "B1ZZ-65536.bin", "new_fw": "B1ZZ"}])",
     .check =
         [](const Transcript& t) {
           // E: was never identified, so no firmware command of either kind reached it.
           EXPECT_EQ(t.Commands("E:", kWriteBuffer), 0);
           EXPECT_EQ(t.Commands("E:", kVendorDownload), 0);
           // F: answered its inquiry and was written.
           EXPECT_GT(t.Commands("F:", kWriteBuffer), 0);
         }},
    // Blank vendor and product: a rule that names only a revision range
    // does not take the drive.
    {.name = "BlankTextsAreNotAnIdentity",
     .status = 4,
     .settings = {.VISUAL_STYLE = '1'},
     .drives = Drives(R"({"root": "E:\\", "vendor": " ", "product": " ", "revision": "B100"})"),
     .script = Script(R"({"answer": "OK"})"),
     .keyEvents = {Dlg("Error", "The DVD/CD Drive you use need not apply to this updating program.",
                       "OK"),
                   "terminate"},
     .revisions = {"B100"},
     .images = R"([{"file": "B1ZZ-65536.bin", "new_fw": "B1ZZ",)"
               R"( "rules": [{"low": "B100", "high": "B1ZZ"}]}])",
     .check =
         [](const Transcript& t) {
           // A drive with blank vendor and product is listed as not identified, yet its revision
           // still appears.
           EXPECT_EQ(t.Of("list").front().at("lines")[0],
                     " 0-0-0-0 E:not identified           B100");
         }},
    // A unit attention that never clears: the scan gives up on the drive
    // after sixteen polls, and it is not identified.
    {.name = "UnitAttentionThatNeverClears",
     .status = 4,
     .settings = {.VISUAL_STYLE = '2'},
     .drives = Drives(R"({"root": "E:\\", "revision": "B100",
                         "faults": {"unit_attention_stuck": true}})"),
     .script = Script(R"({"answer": "OK"})"),
     .keyEvents = {Dlg("Error", "", "OK"), "terminate"},
     .revisions = {"B100"},
     .check =
         [](const Transcript& t) {
           // Exactly sixteen commands beginning "00" before the scan gave up on the drive.
           EXPECT_EQ(t.Commands("E:", "00"), 16);
           // Having given up, the scan sent no command beginning "12".
           EXPECT_EQ(t.Commands("E:", "12"), 0);
         }},
    {.name = "BusyChoiceOfARejectedDriveStyle2",
     .status = 0,
     .settings = {.VISUAL_STYLE = '2', .CLOSEAP = '0'},
     .drives = Drives(R"({"root": "E:\\", "revision": "B100"},
                         {"root": "F:\\", "vendor": "LITEWAVE", "product": "DVDRW LW-5S",
                          "revision": "1.02"})"),
     .script = Script(R"({"click": "cmdUpdate"}, {"select": 1, "busy": true},
                         {"click": "cmdUpdate"})"),
     .keyEvents = {"click cmdUpdate", "select 1", "click cmdUpdate", "click cmdClose", "terminate"},
     .revisions = {"B1ZZ", "1.02"},
     .check =
         [](const Transcript& t) {
           // F: is the foreign drive chosen while the program was busy, so nothing was written to
           // it.
           EXPECT_EQ(t.Commands("F:", kWriteBuffer), 0);
           EXPECT_EQ(t.Commands("F:", kVendorDownload), 0);
           // The re-identification asked the written drive, never the chosen one.
           const std::size_t inquiry = InquiryShown(t);
           // From the Update click on, F: received no command beginning "12".
           EXPECT_EQ(t.Commands("F:", "12", AfterUpdateClick(t)), 0);
           // E:, the drive that was written, received such commands from the "Inquiry ..." text
           // on.
           EXPECT_GT(t.Commands("E:", "12", inquiry), 0);
           EXPECT_EQ(t.Of("list").back().at("lines")[0],
                     " 0-0-0-0 E:ORVA    CD-RW  QMZ418T   B1ZZ");
           // The rebuilt list selects E:, the written drive, not the F: chosen during the update.
           EXPECT_EQ(t.Of("list").back().at("selected"), 0);
         }},
    {.name = "HeldEnterAcrossTheSuccessBoxAndTheRestartDialog",
     .status = 0,
     .settings = {.REBOOT = '1'},
     .drives = kOneDrive,
     .script = Script(R"({"click": "cmdUpdate"}, {"answer": "hold enter"},
                         {"answer": "cmdRebootLater"})"),
     .keyEvents = {"click cmdUpdate", kSuccess, "TReboot -> cmdRebootLater", "terminate"},
     .revisions = {"B1ZZ"},
     .check = [](const Transcript& t) { EXPECT_TRUE(t.Of("reboot").empty()); }},
    // The restart warning opens with the focus on Later (first in tab
    // order): Enter presses Later, not the default button Now.
    {.name = "EnterOnTheRestartWarningPressesLaterWhichHasTheFocus",
     .status = 0,
     .settings = {.REBOOT = '1'},
     .drives = kOneDrive,
     .script = Script(R"({"click": "cmdUpdate"}, {"answer": "OK"}, {"answer": "enter"})"),
     .keyEvents = {"click cmdUpdate", kSuccess, "TReboot -> enter", "terminate"},
     .revisions = {"B1ZZ"},
     .check =
         [](const Transcript& t) {
           // A restart was requested only if a reboot event exists; Enter on Later requests none.
           EXPECT_TRUE(t.Of("reboot").empty());
           // The ASSERT keeps the next line from indexing an empty list.
           ASSERT_EQ(t.Of("form").size(), 1u);
           // The form records which button had the focus; here it is Later.
           EXPECT_EQ(t.Of("form")[0].at("focus"), "cmdRebootLater");
         }},
    {.name = "PlaceholderProfileDataOnARealBackend",
     .status = 1,
     .settings = {},
     .drives = kOneDrive,
     .script = Script(R"({"click": "cmdUpdate"}, {"answer": "OK"})"),
     .keyEvents = {"click cmdUpdate", kFailure, "terminate"},
     .revisions = {"B100"},
     .check =
         [](const Transcript& t) {
           // Not one command of the download: only the completion's inquiry.
           const std::size_t click = AfterUpdateClick(t);
           // Subtracting the count from the inquiry text on leaves every command E: received
           // between the click and that text, which must be none.
           EXPECT_EQ(t.Commands("E:", "", click) - t.Commands("E:", "", InquiryShown(t)), 0);
           // No write-buffer command reached the drive over the whole run.
           EXPECT_EQ(t.Commands("E:", kWriteBuffer), 0);
         },
     .interpose = [](platform::DeviceBackend& machine) -> std::unique_ptr<platform::DeviceBackend> {
       // This row alone puts a RealLookingBackend between the program and the simulated machine,
       // so it runs only when kProfileBlobIsPlaceholder is true.
       return std::make_unique<test::RealLookingBackend>(machine);
     }},
};

// Runs every Scenario row as its own test case.
class ScenarioTable : public ::testing::TestWithParam<Scenario> {};

TEST_P(ScenarioTable, ShowsWhatTheUserMustSeeAndLeavesTheDrives) {
  // The row this test case runs.
  const Scenario& s = GetParam();
  // Placeholder profile data is kept from a real drive; a build with the
  // drive maker's data sends it.
  if (s.interpose && !kProfileBlobIsPlaceholder) GTEST_SKIP() << "built with real profile data";
  // The package must be installed before the run, which uses the block as this call leaves it.
  InstallPackage(PackageJson(s.settings, s.images), s.corrupt);
  // Runs in virtual time, the RunScenario default.
  const Transcript t = RunScenario(s.drives, s.script, s.interpose);
  // An empty failure means the script was used exactly as written and no unexpected dialog
  // appeared.
  EXPECT_EQ(t.failure, "");
  // The full KeyEvents sequence must match, in order and with nothing extra.
  EXPECT_EQ(t.KeyEvents(), s.keyEvents);
  EXPECT_EQ(t.status, s.status);
  // An empty list here means the run did not produce exactly one end event.
  EXPECT_EQ(t.Revisions(), s.revisions);
  // The ASSERT stops the test before back() is called on an empty list.
  ASSERT_FALSE(t.events.empty());
  EXPECT_EQ(t.events.back().at("ev"), "end");
  // The row's own check runs last, once the shared checks are done.
  if (s.check) s.check(t);
}

// Gives each test case its row's name, which gtest needs to be unique within the suite.
std::string Name(const ::testing::TestParamInfo<Scenario>& info) {
  return info.param.name;
}

// The front-end fails while a worker writes firmware (automatic mode: drive E
// is being written when drive F's disc dialog finds nobody to answer it). The
// write is waited for to its end and nothing it uses is torn down under it;
// then the run ends as failed, with its "end" event. In virtual and in real
// time, where the end of the run once raced the worker.
struct ShutdownCase {
  // The suffix of the test's name.
  const char* name;
  // Passed as RunScenario's virtualTime; false runs the drives in real time.
  bool virtualTime;
};

// Runs the shutdown case once for each time mode.
class ShutdownDuringFlash : public ::testing::TestWithParam<ShutdownCase> {};

TEST_P(ShutdownDuringFlash, WaitsForTheWriteThenEnds) {
  // Automatic mode updates both drives at once, and CHKDISC '1' runs the disc check on each.
  InstallPackage(PackageJson({.CHKDISC = '1', .AUTOMODE = '1'}, kOneImage));
  // E: is given command_ms and reset_seconds values and F: a medium in its tray. With no script
  // actions, F:'s disc warning finds no answer.
  const Transcript t = RunScenario(
      Drives(R"({"root": "E:\\", "revision": "B100", "command_ms": 20, "reset_seconds": 0},
                {"root": "F:\\", "revision": "B100", "medium": true})"),
      Script(""), {}, GetParam().virtualTime);
  // The unanswered dialog is what the runner reports as the failure; the text is printed if the
  // search fails.
  EXPECT_NE(t.failure.find("unexpected Warning dialog"), std::string::npos) << t.failure;
  // Drive F was never written: the update failed, whatever became of the
  // front-end.
  EXPECT_EQ(t.status, 1);
  ASSERT_FALSE(t.events.empty());
  EXPECT_EQ(t.events.back().at("ev"), "end");
  // Drive E was still being written when the front-end failed, and its
  // write went on to the end.
  const std::size_t failed = t.Find([](const json& e) { return e.at("ev") == "error"; });
  ASSERT_LT(failed, t.events.size());
  // Counting from the failure on, E: still received write-buffer commands.
  EXPECT_GT(t.Commands("E:", kWriteBuffer, failed), 0);
  // E: carries the new revision and F: its old one.
  EXPECT_EQ(t.Revisions(), (std::vector<std::string>{"B1ZZ", "B100"}));
}

// Two cases: virtual time and real time.
INSTANTIATE_TEST_SUITE_P(Shutdown, ShutdownDuringFlash,
                         ::testing::Values(ShutdownCase{"VirtualTime", true},
                                           ShutdownCase{"RealTime", false}),
                         [](const ::testing::TestParamInfo<ShutdownCase>& info) {
                           // The case's name becomes the test's suffix.
                           return std::string(info.param.name);
                         });

// A request to end the program while the firmware is written waits for the
// write and for the drive's word: the drive is re-identified, the outcome it
// confirmed is shown, and the run ends without a further dialog with that
// outcome's status.
struct HeldSignalCase {
  // The test's name suffix.
  const char* name;
  // The signal sent during the write.
  int sig;
  // Most cases keep the default image, which carries B1ZZ.
  std::string images = kOneImage;
  // The exit status expected once the drive's outcome is known.
  int status = 0;
  // Compared as a prefix of the text after the fixed outcome head.
  std::string outcome = "success, the drive reports B1ZZ";  // how it begins
  // The drive's revision expected in the end event.
  std::string revision = "B1ZZ";
};

// Makes gtest print a case by its name.
void PrintTo(const HeldSignalCase& c, std::ostream* os) {
  *os << c.name;
}

// Runs each HeldSignalCase.
class HeldEndSignal : public ::testing::TestWithParam<HeldSignalCase> {};

TEST_P(HeldEndSignal, EndsTheRunWithTheDrivesWord) {
  // The case this test runs.
  const HeldSignalCase& c = GetParam();
  // A package with the disc check and the restart choice enabled, so that any skipped dialog would
  // show up in KeyEvents.
  InstallPackage(PackageJson({.CHKDISC = '1', .REBOOT = '1'}, c.images));
  // SignalDuringWrite gets the machine and the signal number, and the user only clicks Update.
  const Transcript t = RunScenario(
      kOneDrive, Script(R"({"click": "cmdUpdate"})"),
      [&](platform::DeviceBackend& machine) -> std::unique_ptr<platform::DeviceBackend> {
        // Built for each run with this case's signal.
        return std::make_unique<test::SignalDuringWrite>(machine, c.sig);
      });
  // The run went as scripted, with no dialog left unanswered.
  EXPECT_EQ(t.failure, "");
  // The status follows the outcome the drive confirmed: 0 for B1ZZ, 1 for the row that stays at
  // B100.
  EXPECT_EQ(t.status, c.status);
  // No success box, no restart dialog, no error box.
  EXPECT_EQ(t.KeyEvents(), (std::vector<std::string>{"click cmdUpdate", "terminate"}));
  EXPECT_EQ(t.Revisions(), std::vector<std::string>{c.revision});
  // Finds the first signal event with the given action for this case's signal; it yields
  // events.size() when there is none.
  const auto signal = [&](const char* action) {
    return t.Find([&](const json& e) {
      return e.at("ev") == "signal" && e.at("action") == action && e.at("signal") == c.sig;
    });
  };
  // The first command beginning with the commit prefix "3B 05 01 00 00 00 00 00 00 80".
  const std::size_t commit = t.Find([](const json& e) {
    return e.at("ev") == "cdb" &&
           e.at("cdb").get<std::string>().rfind("3B 05 01 00 00 00 00 00 00 80", 0) == 0;
  });
  // The search starts at the commit, so the inquiry found is one sent after the write. The
  // trailing space in "12 " keeps the match to commands whose first byte is exactly 12.
  const std::size_t inquiry = t.Find(
      [](const json& e) {
        return e.at("ev") == "cdb" && e.at("cdb").get<std::string>().rfind("12 ", 0) == 0;
      },
      commit);
  // The expected order is held signal, then commit, then inquiry, then end, then outcome.
  EXPECT_LT(signal("held"), commit);
  EXPECT_LT(commit, inquiry) << "the drive was re-identified after the write";
  EXPECT_LT(inquiry, signal("end"));
  const std::vector<json> outcome = t.Of("outcome");
  ASSERT_EQ(outcome.size(), 1u);
  // `rfind(..., 0) == 0` tests that the outcome text starts with the fixed head followed by the
  // case's outcome; the event is printed on mismatch.
  EXPECT_EQ(outcome[0].at("text").get<std::string>().rfind(
                "Firmware update of E: (ORVA CD-RW  QMZ418T, B100 to B1ZZ): " + c.outcome, 0),
            0u)
      << outcome[0];
  // The signal's end is recorded before the outcome event.
  EXPECT_LT(signal("end"), t.Find([](const json& e) { return e.at("ev") == "outcome"; }));
}

// SIGHUP and SIGQUIT are listed only where SIGHUP is defined. The last case keeps the same signal
// as the second but packages an image that carries B100, so the drive's word is a failure.
const HeldSignalCase kHeldSignals[] = {
    {.name = "Sigint", .sig = SIGINT},
    {.name = "Sigterm", .sig = SIGTERM},
#if defined(SIGHUP)
    {.name = "Sighup", .sig = SIGHUP},
    {.name = "Sigquit", .sig = SIGQUIT},
#endif
    // The drive runs the image, which carries B100.
    {.name = "SigtermNotConfirmed",
     .sig = SIGTERM,
     .images = RuleImage("B100-65536.bin", "B1ZZ"),
     .status = 1,
     .outcome = "failed",
     .revision = "B100"},
};

// The case's name becomes the test's suffix.
INSTANTIATE_TEST_SUITE_P(Signals, HeldEndSignal, ::testing::ValuesIn(kHeldSignals),
                         [](const ::testing::TestParamInfo<HeldSignalCase>& info) {
                           return std::string(info.param.name);
                         });

// Each table gets its own suite prefix, so a row's name needs to be unique only within its table.
INSTANTIATE_TEST_SUITE_P(Startup, ScenarioTable, ::testing::ValuesIn(kStartup), Name);
// The update rows: visual styles, restart choices and the questions asked before an update.
INSTANTIATE_TEST_SUITE_P(Update, ScenarioTable, ::testing::ValuesIn(kUpdates), Name);
// The disc and tray check of visual style 0, including Close while the check is running.
INSTANTIATE_TEST_SUITE_P(DiscAndTray, ScenarioTable, ::testing::ValuesIn(kDiscAndTray), Name);
// The rows in which the disc check gives up and nothing is written.
INSTANTIATE_TEST_SUITE_P(DiscCheckWayOut, ScenarioTable, ::testing::ValuesIn(kDiscCheckWayOut),
                         Name);
// The automatic mode rows, where every matched drive is updated at once.
INSTANTIATE_TEST_SUITE_P(Automatic, ScenarioTable, ::testing::ValuesIn(kAutomatic), Name);
// The rows that check translated texts, and the fallback to English.
INSTANTIATE_TEST_SUITE_P(Language, ScenarioTable, ::testing::ValuesIn(kLanguages), Name);
// The rows in which nothing must be written, or a failure must not be reported as a success.
INSTANTIATE_TEST_SUITE_P(Safety, ScenarioTable, ::testing::ValuesIn(kSafety), Name);

}  // namespace
}  // namespace tarvo::test
