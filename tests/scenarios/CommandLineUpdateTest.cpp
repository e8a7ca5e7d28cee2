// `tarvo --update` end to end, as tarvo-sim cli runs it: each row is a
// package, a simulated machine and the command line, and what must come of
// it: the exit status, each drive's outcome in the JSON result, the drives'
// revisions afterwards and the lines on standard error. Then the promise
// that the command line sends the drives exactly what the window's
// automatic mode sends, the JSON against the keys the manual page
// documents, the progress lines, and the run without a screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "device/ProfileBlob.h"
#include "package/PackageBlock.h"
#include "platform/simulated/RecordingSystemLog.h"
#include "tests/scenarios/ScenarioSupport.h"
#include "tests/support/ForwardingBackend.h"
#include "workflow/TarvoCommandLine.h"

namespace tarvo::test {
namespace {

using nlohmann::json;

// Wraps a comma-separated list of drive objects in the simulated machine's document. For example,
// Drives(kE) gives {"drives": [{"root": "E:\\", ...}]}. An empty list gives a machine with no
// drive at all, which the NoDriveAtAll row relies on.
std::string Drives(const std::string& list) {
  return R"({"drives": [)" + list + "]}";
}

// The package payload every row gets unless it sets .images: a JSON array holding the one image
// ImageFor() builds with its defaults. The rows that expect B1ZZ afterwards rely on it.
const std::string kOneImage = '[' + ImageFor() + ']';
// kE and kF give only a root and revision B100. Their vendor and product are left to the simulated
// machine, and the rows expect them to be the model the image's rules accept, so both end at B1ZZ.
const std::string kE = R"({"root": "E:\\", "revision": "B100"})";
const std::string kF = R"({"root": "F:\\", "revision": "B100"})";
// A drive of a different vendor and product, which the package's rules must leave alone. Every row
// that includes it expects its revision to stay 1.02.
const std::string kOther =
    R"({"root": "G:\\", "vendor": "LITEWAVE", "product": "DVDRW LW-5S", "revision": "1.02"})";
// The default command line: update, answer the question with yes, and print the result as JSON on
// standard output.
const std::vector<std::string> kUpdateYesJson = {"--update", "--yes", "--json"};

// Appends a row's own options after the three defaults, so a row states only what it adds. The
// extra options come after the defaults, never before them.
std::vector<std::string> Args(std::vector<std::string> extra) {
  std::vector<std::string> args = kUpdateYesJson;
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

// "E: updated", "F: failed at writing", "G: refused": each drive of the
// result in order.
std::vector<std::string> Outcomes(const json& doc) {
  // Turns the JSON result into one line per drive, kept in the order of the document's drives
  // array, so a comparison also checks the order.
  std::vector<std::string> out;
  for (const json& d : doc.at("drives")) {
    // The device is whatever the result names, a drive root or a path such as /dev/sr7 when the
    // named drive is absent.
    std::string line = d.at("device").get<std::string>() + " " + d.at("outcome").get<std::string>();
    // Only a failed drive gets its step. For example, {"device": "F:", "outcome": "failed",
    // "step": "writing"} becomes "F: failed at writing", while a refused drive stays "G: refused".
    if (d.at("outcome") == "failed") line += " at " + d.at("step").get<std::string>();
    out.push_back(line);
  }
  return out;
}

// Command blocks that write firmware or move a tray.
const std::string kWriteBuffer = "3B";
// The alternative download path. VendorBlockWritingFails shows it sends no kWriteBuffer command at
// all.
const std::string kVendor = "F2";
// kEject and kLoad differ only in their last byte, and they are counted separately so a row can
// require one without the other.
const std::string kEject = "1B 00 00 00 02";
const std::string kLoad = "1B 00 00 00 03";

// Sums both download paths' commands, so a check for zero holds whichever path the image size
// chooses.
int Writes(const Transcript& t, const std::string& drive) {
  return t.Commands(drive, kWriteBuffer) + t.Commands(drive, kVendor);
}

// One row of the table. Rows use designated initializers, which must follow the declaration order
// of these fields, so a new field is placed where the rows can name it in order. Every field a row
// leaves out keeps the default given here.
struct CliCase {
  const char* name;
  // Both the exit status and the "status" key of the JSON result, except for 2, where no JSON is
  // read.
  int status = 0;
  // A row that gives its own settings replaces this whole default, so rows that need CHKDISC
  // repeat it. NoRestartWhenADriveFailed does not, and so takes Settings' own value.
  Settings settings = {.CHKDISC = '1'};
  std::string images = kOneImage;
  // Empty by default; every row sets its own machine.
  std::string drives = {};
  std::vector<std::string> args = kUpdateYesJson;
  // Carries the terminal's answers, live progress and a backend interposer; an empty setup means
  // no terminal.
  CommandLineSetup setup = {};
  // Left empty, the outcomes are not compared at all.
  std::vector<std::string> outcomes = {};   // of the JSON result
  // Always compared, even when empty: an empty list asserts there is no drive. So a row must list
  // every drive's revision, including those never written.
  std::vector<std::string> revisions = {};  // each drive's revision afterwards
  // Each entry must appear as a whole line somewhere on standard error; their order is not
  // checked.
  std::vector<std::string> errLines = {};   // lines standard error holds
  // Optional row-specific checks. They get a null document when the status is 2.
  std::function<void(const CommandLineRun&, const json& result)> check = {};
};

// Lets gtest print a failing parameter by its row name instead of dumping its bytes.
void PrintTo(const CliCase& c, std::ostream* os) {
  *os << c.name;
}

// Matches whole lines only, so a line that merely contains the text does not count. std::getline
// strips the '\n' but would keep a '\r'.
bool HasLine(const std::string& text, const std::string& line) {
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);)
    if (l == line) return true;
  return false;
}

// Each row becomes one test named after .name. The names must be unique and made only of letters,
// digits and underscores, or gtest rejects the instantiation.
const CliCase kCases[] = {
    {.name = "OneDriveUpdated",
     .drives = Drives(kE),
     .outcomes = {"E: updated"},
     .revisions = {"B1ZZ"},
     .check =
         [](const CommandLineRun& r, const json& doc) {
           // The single drive E: is the first entry of the drives array.
           const json& d = doc.at("drives")[0];
           EXPECT_EQ(d.at("revision"), "B100");
           EXPECT_EQ(d.at("revision_after"), "B1ZZ");
           EXPECT_EQ(d.at("new_revision"), "B1ZZ");
           // With one image in the package, the number the result gives it is 1.
           EXPECT_EQ(d.at("image"), 1);
           EXPECT_EQ(d.at("download_path"), "verified");
           // Ties the drive's record to the package listing's hash of the same image.
           EXPECT_EQ(d.at("image_sha256"), doc.at("package").at("images")[0].at("sha256"));
           EXPECT_GT(d.at("seconds").get<double>(), 3.0);  // the pause before the commit
           // The default settings do not set REBOOT; the rows that do set it expect true here.
           EXPECT_EQ(doc.at("restart_required"), false);
           EXPECT_EQ(doc.at("status"), 0);
           // Nothing is moved: the empty drive with its tray closed passes.
           EXPECT_EQ(r.transcript.Commands("E:", kEject) + r.transcript.Commands("E:", kLoad), 0);
           // --yes answers the question; nobody is asked.
           ASSERT_EQ(r.transcript.Of("dialog").size(), 1u);
           // --yes still goes through the question: the transcript holds exactly one dialog,
           // answered Yes.
           EXPECT_EQ(r.transcript.Of("dialog")[0].at("answer"), "Yes");
           // Nothing was asked on the terminal, so the prompt's [y/N] never reaches standard
           // error.
           EXPECT_EQ(r.err.find("[y/N]"), std::string::npos);
         }},
    {.name = "TwoDrivesInListOrderAnotherModelLeftAlone",
     .drives = Drives(kE + ", " + kOther + ", " + kF),
     .outcomes = {"E: updated", "F: updated"},
     .revisions = {"B1ZZ", "1.02", "B1ZZ"},
     .check = [](const CommandLineRun& r,
                 const json&) { EXPECT_EQ(Writes(r.transcript, "G:"), 0); }},
    {.name = "NamedDriveTheRulesReject",
     .status = 4,
     .drives = Drives(kE + ", " + kOther),
     .args = Args({"--drive", "E:", "--drive", "g:"}),
     .outcomes = {"E: skipped", "G: refused"},
     .revisions = {"B100", "1.02"},
     .errLines = {"tarvo: G: refused: another model", "tarvo: nothing written to any drive"},
     .check =
         [](const CommandLineRun& r, const json&) {
           // A named drive the rules refuse stops the whole run before any write. E:, which would
           // pass, is skipped too, and the status is 4. "g:" names the same drive as G:.
           EXPECT_EQ(Writes(r.transcript, "E:") + Writes(r.transcript, "G:"), 0);
         }},
    {.name = "NamedDriveAbsent",
     .status = 4,
     .drives = Drives(kE),
     .args = Args({"--drive", "/dev/sr7"}),
     .outcomes = {"/dev/sr7 refused"},
     .revisions = {"B100"},
     .errLines = {"tarvo: /dev/sr7 refused: no such drive"}},
    {.name = "NamedByScsiAddress",
     .drives = Drives(R"({"root": "E:\\", "address": [0, 0, 0, 0]},
                         {"root": "F:\\", "address": [1, 0, 2, 0]})"),
     .args = Args({"--drive", "1-0-2-0"}),
     .outcomes = {"F: updated"},
     .revisions = {"B100", "B1ZZ"}},
    {.name = "DiscInTheTrayTheOtherGoesOn",
     .status = 1,
     .drives = Drives(R"({"root": "E:\\", "revision": "B100", "medium": true}, )" + kF),
     .outcomes = {"E: failed at disc and tray check", "F: updated"},
     .revisions = {"B100", "B1ZZ"},
     .errLines = {"tarvo: remove the disc from E: and close the tray"},
     .check =
         [](const CommandLineRun& r, const json&) {
           // Without --eject, the drive holding a disc is neither written nor has its tray moved,
           // while F: still goes on, so the status is 1 and not 4.
           EXPECT_EQ(Writes(r.transcript, "E:"), 0);
           EXPECT_EQ(r.transcript.Commands("E:", kEject) + r.transcript.Commands("E:", kLoad), 0);
         }},
    {.name = "DiscHandedOutWithEject",
     .status = 1,
     .drives = Drives(R"({"root": "E:\\", "revision": "B100", "medium": true})"),
     .args = Args({"--eject"}),
     .outcomes = {"E: failed at disc and tray check"},
     .revisions = {"B100"},
     .errLines = {"tarvo: remove the disc from E: and close the tray"},
     .check =
         [](const CommandLineRun& r, const json&) {
           // With --eject, the tray is opened once to hand out the disc, yet the drive still fails
           // its check and gets no write in this run.
           EXPECT_EQ(Writes(r.transcript, "E:"), 0);
           EXPECT_EQ(r.transcript.Commands("E:", kEject), 1);
         }},
    {.name = "OpenEmptyTrayLeftOpen",
     .status = 1,
     .drives = Drives(R"({"root": "E:\\", "revision": "B100", "tray": "open"})"),
     .outcomes = {"E: failed at disc and tray check"},
     .revisions = {"B100"},
     .check = [](const CommandLineRun& r,
                 const json&) { EXPECT_EQ(r.transcript.Commands("E:", kLoad), 0); }},
    {.name = "OpenEmptyTrayClosedWithEject",
     .drives = Drives(R"({"root": "E:\\", "revision": "B100", "tray": "open"})"),
     .args = Args({"--eject"}),
     .outcomes = {"E: updated"},
     .revisions = {"B1ZZ"},
     .check = [](const CommandLineRun& r,
                 const json&) { EXPECT_EQ(r.transcript.Commands("E:", kLoad), 1); }},
    {.name = "AlreadyCurrentSkipped",
     .drives = Drives(R"({"root": "E:\\", "revision": "B1ZZ"})"),
     .outcomes = {"E: skipped"},
     .revisions = {"B1ZZ"},
     .errLines = {"tarvo: E: skipped: it already has revision B1ZZ (--force writes it again)"},
     .check = [](const CommandLineRun& r,
                 const json&) { EXPECT_EQ(Writes(r.transcript, "E:"), 0); }},
    {.name = "AlreadyCurrentForced",
     .drives = Drives(R"({"root": "E:\\", "revision": "B1ZZ"})"),
     .args = Args({"--force"}),
     .outcomes = {"E: updated"},
     .revisions = {"B1ZZ"},
     .check = [](const CommandLineRun& r,
                 const json&) { EXPECT_GT(Writes(r.transcript, "E:"), 0); }},
    {.name = "WritingFails",
     .status = 1,
     .drives = Drives(R"({"root": "E:\\", "revision": "B100",
                         "faults": {"write_fail": {"block": 3, "passes": 3}}})"),
     .outcomes = {"E: failed at writing"},
     .revisions = {"B100"},
     .check =
         [](const CommandLineRun&, const json& doc) {
           // The failure leaves the sense data of the simulated fault in the result and a reason
           // that begins with the step's command. The drive is asked again afterwards and still
           // reports B100.
           const json& d = doc.at("drives")[0];
           EXPECT_EQ(d.at("sense").at("key"), 3);
           // rfind(text, 0) == 0 is a prefix test, so only the start of the reason is pinned.
           EXPECT_EQ(d.at("reason").get<std::string>().rfind("failed at WRITE BUFFER", 0), 0u)
               << d.at("reason");
           EXPECT_EQ(d.at("revision_after"), "B100");
         }},
    {.name = "VerifyingFails",
     .status = 1,
     .drives = Drives(R"({"root": "E:\\", "revision": "B100",
                         "faults": {"readback_mismatch": {"block": 2, "passes": 3}}})"),
     .outcomes = {"E: failed at verifying"},
     .revisions = {"B100"},
     .check = [](const CommandLineRun&,
                 const json& doc) { EXPECT_TRUE(doc.at("drives")[0].at("sense").is_null()); }},
    {.name = "CommittingFails",
     .status = 1,
     .drives = Drives(R"({"root": "E:\\", "revision": "B100", "faults": {"reject_commit": true}})"),
     .outcomes = {"E: failed at committing"},
     .revisions = {"B100"}},
    {.name = "VendorBlockWritingFails",
     .status = 1,
     .images = '[' + ImageFor("B1ZZ", 131072) + ']',
     .drives = Drives(R"({"root": "E:\\", "revision": "B100",
                         "faults": {"write_fail": {"block": 5, "passes": 3}}})"),
     .outcomes = {"E: failed at writing"},
     .revisions = {"B100"},
     .check =
         [](const CommandLineRun& r, const json& doc) {
           // An image of 131072 bytes takes the vendor-blocks path, which is why no kWriteBuffer
           // command is seen even though the step reported is writing.
           EXPECT_EQ(doc.at("drives")[0].at("download_path"), "vendor-blocks");
           EXPECT_EQ(r.transcript.Commands("E:", kWriteBuffer), 0);
         }},
    {.name = "VendorBlocksUpdated",
     .images = '[' + ImageFor("B1ZZ", 131072) + ']',
     .drives = Drives(kE),
     .outcomes = {"E: updated"},
     .revisions = {"B1ZZ"}},
    {.name = "DriveFallsSilentWhileWriting",
     .status = 1,
     .images = '[' + ImageFor("B1ZZ", 524288) + ']',
     .drives = Drives(R"({"root": "E:\\", "revision": "B100",
                         "faults": {"stop_answering_after": 200}})"),
     .revisions = {"B100"},
     .check =
         [](const CommandLineRun&, const json& doc) {
           // The row sets no outcomes, so the generic comparison is skipped and this check covers
           // it. Where the drive falls silent decides whether writing or verifying fails, so
           // either is accepted.
           const json& d = doc.at("drives")[0];
           EXPECT_EQ(d.at("outcome"), "failed");
           const std::string step = d.at("step");
           EXPECT_TRUE(step == "writing" || step == "verifying") << step;
           EXPECT_EQ(d.at("reason").get<std::string>().rfind("drive silent at ", 0), 0u);
           // The revision after stays null, not B100, because the drive never answers the closing
           // identify.
           EXPECT_TRUE(d.at("revision_after").is_null()) << "it did not answer afterwards";
         }},
    {.name = "DriveDoesNotComeBackWithTheNewRevision",
     .status = 1,
     // The drive runs the image, which carries B100 while NEW_FW says B1ZZ.
     .images = R"([{"file": "B100-65536.bin", "new_fw": "B1ZZ", "rules": [{"low": "B100",
                    "high": "B1ZZ", "vendor": "ORVA    ", "product": "CD-RW  QMZ418T  "}]}])",
     .drives = Drives(kE),
     .outcomes = {"E: not-confirmed"},
     .revisions = {"B100"},
     .check =
         [](const CommandLineRun&, const json& doc) {
           // The image's file name says B100 while its new_fw says B1ZZ, so the drive comes back
           // with B100. The failure is placed at re-identifying, with this exact reason.
           const json& d = doc.at("drives")[0];
           EXPECT_EQ(d.at("step"), "re-identifying");
           EXPECT_EQ(d.at("reason"), "the drive still reports revision B100 after the download");
         }},
    {.name = "NoTerminalAndNoYes",
     .status = 2,
     .drives = Drives(kE),
     .args = {"--update", "--json"},
     .revisions = {"B100"},
     .errLines = {"tarvo: --update needs --yes when no terminal can answer its question"},
     .check =
         [](const CommandLineRun& r, const json&) {
           // Refused before any scan: not one command reaches E:. With status 2, the test leaves
           // the document unparsed, and standard output must be empty.
           EXPECT_EQ(r.transcript.Commands("E:"), 0) << "not even scanned";
           EXPECT_EQ(r.out, "");
         }},
    {.name = "TerminalAnsweredYes",
     .drives = Drives(kE),
     .args = {"--update", "--json"},
     .setup = {.answers = {"y"}},
     .outcomes = {"E: updated"},
     .revisions = {"B1ZZ"},
     .check =
         [](const CommandLineRun& r, const json&) {
           // The answer "y" is accepted. The question lists each drive with its model and the
           // revision change before the [y/N] prompt.
           EXPECT_NE(r.err.find("Firmware will be written into:\n  E:  ORVA CD-RW  QMZ418T  "
                                "B100 -> B1ZZ\n\nUpdate these drives? [y/N] "),
                     std::string::npos)
               << r.err;
         }},
    {.name = "TerminalQuestionCarriesThePackageWarning",
     .settings = {.CHKDISC = '1', .WARNING = '2'},
     .drives = Drives(kE),
     .args = {"--update", "--json"},
     .setup = {.answers = {"yes"}},
     .outcomes = {"E: updated"},
     .revisions = {"B1ZZ"},
     .check =
         [](const CommandLineRun& r, const json&) {
           // With the package's WARNING setting, the package's own warning text and question
           // replace the default question, with the same [y/N] answer.
           EXPECT_NE(r.err.find("3> Don't remove the adapter and battery during F/W reflash "
                                "processing. \n\nDo you wish to continue ? [y/N] "),
                     std::string::npos)
               << r.err;
         }},
    {.name = "TerminalDefaultIsNo",
     .drives = Drives(kE),
     .args = {"--update", "--json"},
     .setup = {.answers = {""}},
     .outcomes = {"E: skipped"},
     .revisions = {"B100"},
     .errLines = {"tarvo: declined: nothing written to any drive"},
     .check = [](const CommandLineRun& r,
                 const json&) { EXPECT_EQ(Writes(r.transcript, "E:"), 0); }},
    {.name = "NoDriveAtAll",
     .status = 4,
     .drives = Drives(""),
     .check =
         [](const CommandLineRun& r, const json& doc) {
           // No drive at all still yields a JSON result, with an empty drives array and status 4.
           EXPECT_TRUE(doc.at("drives").empty());
           EXPECT_NE(r.err.find("tarvo: No matched drive detected !"), std::string::npos) << r.err;
         }},
    {.name = "OnlyAnotherModel",
     .status = 4,
     .drives = Drives(kOther),
     .revisions = {"1.02"},
     .check =
         [](const CommandLineRun& r, const json&) {
           // Only a drive of another model: status 4, with the detected drives listed on standard
           // error by address, root, vendor, product and revision.
           EXPECT_NE(r.err.find("Detected drives :\n 0-0-0-0 G:LITEWAVEDVDRW LW-5S      1.02\n"),
                     std::string::npos)
               << r.err;
         }},
    {.name = "AccessDenied",
     .status = 5,
     .drives = Drives(R"({"root": "E:\\", "faults": {"open_error": 5}})"),
     .revisions = {"B100"},
     .check =
         [](const CommandLineRun& r, const json& doc) {
           // A drive that cannot be opened gives status 5 and a non-null access_denied key in the
           // result.
           EXPECT_FALSE(doc.at("access_denied").is_null());
           EXPECT_NE(r.err.find("Access denied !"), std::string::npos) << r.err;
         }},
    {.name = "ProgramWithoutFirmware",
     .status = 3,
     .images = "[]",
     .drives = Drives(kE),
     .revisions = {"B100"},
     .errLines = {"tarvo: No F/W in executable !"},
     .check = [](const CommandLineRun& r,
                 const json&) { EXPECT_EQ(r.transcript.Commands("E:"), 0) << "no drive scanned"; }},
    {.name = "BatteryLowNothingWritten",
     .status = 1,
     .drives = R"({"drives": [{"root": "E:\\", "revision": "B100"}],
                   "power": {"source": "battery", "percent": 20}})",
     .outcomes = {"E: failed at power check"},
     .revisions = {"B100"},
     .errLines = {"tarvo: Not updating: the computer runs on battery with 20 % left (an update "
                  "needs 25 % or the mains); nothing has been written. Connect it to the mains, "
                  "or use --allow-battery."},
     .check =
         [](const CommandLineRun& r, const json&) {
           // Refused on power before any write. No inhibit event means sleep was never held off
           // either.
           EXPECT_EQ(Writes(r.transcript, "E:"), 0);
           EXPECT_TRUE(r.transcript.Of("inhibit").empty()) << "no hold: nothing is written";
         }},
    {.name = "BatteryLowAllowed",
     .drives = R"({"drives": [{"root": "E:\\", "revision": "B100"}],
                   "power": {"source": "battery", "percent": 20}})",
     .args = Args({"--allow-battery"}),
     .outcomes = {"E: updated"},
     .revisions = {"B1ZZ"}},
    {.name = "MainsStateUnknownNothingWritten",
     .status = 1,
     .drives = R"({"drives": [{"root": "E:\\", "revision": "B100"}],
                   "power": {"source": "unknown"}})",
     .outcomes = {"E: failed at power check"},
     .revisions = {"B100"}},
    {.name = "BatteryWellChargedGoesOnWithSleepHeldOff",
     .drives = R"({"drives": [{"root": "E:\\", "revision": "B100"}],
                   "power": {"source": "battery", "percent": 80}})",
     .outcomes = {"E: updated"},
     .revisions = {"B1ZZ"},
     .check =
         [](const CommandLineRun& r, const json&) {
           // Sleep and shutdown are held off from before the first write
           // until the drive has been asked for its new revision.
           const std::vector<json> hold = r.transcript.Of("inhibit");
           // Exactly two inhibit events, taken and then released.
           ASSERT_EQ(hold.size(), 2u);
           EXPECT_EQ(hold[0].at("held"), true);
           EXPECT_EQ(hold[1].at("held"), false);
           const Transcript& t = r.transcript;
           // Find gives the position of the first inhibit event. Counting kWriteBuffer commands
           // from the transcript's start and from that position gives the same number only if no
           // write came before the hold.
           const std::size_t taken = t.Find([](const json& e) { return e.at("ev") == "inhibit"; });
           EXPECT_EQ(t.Commands("E:", kWriteBuffer, 0), t.Commands("E:", kWriteBuffer, taken));
         }},
    {.name = "RestartRequiredButNotAsked",
     .settings = {.CHKDISC = '1', .REBOOT = '1'},
     .drives = Drives(kE),
     .outcomes = {"E: updated"},
     .revisions = {"B1ZZ"},
     .check =
         [](const CommandLineRun& r, const json& doc) {
           // REBOOT makes a restart required, but without --restart the program asks for none.
           EXPECT_EQ(doc.at("restart_required"), true);
           EXPECT_EQ(doc.at("restart_requested"), false);
           EXPECT_EQ(r.restartRequests, 0);
         }},
    {.name = "RestartWhenAskedAndAllUpdated",
     .settings = {.CHKDISC = '1', .REBOOT = '1'},
     .drives = Drives(kE),
     .args = Args({"--restart"}),
     .outcomes = {"E: updated"},
     .revisions = {"B1ZZ"},
     .check =
         [](const CommandLineRun& r, const json& doc) {
           // With --restart and every drive updated, exactly one restart is requested.
           EXPECT_EQ(doc.at("restart_requested"), true);
           EXPECT_EQ(r.restartRequests, 1);
           // The result was out before the restart was asked for.
           EXPECT_EQ(r.transcript.Of("reboot").size(), 1u);
         }},
    {.name = "NoRestartWhenADriveFailed",
     .status = 1,
     .settings = {.VISUAL_STYLE = '1'},
     .drives = Drives(kE + R"(, {"root": "F:\\", "revision": "B100",
                                  "faults": {"reject_commit": true}})"),
     .args = Args({"--restart"}),
     .outcomes = {"E: updated", "F: failed at committing"},
     .revisions = {"B1ZZ", "B100"},
     .check =
         [](const CommandLineRun& r, const json& doc) {
           // A restart is still required, but because F: failed, --restart requests none.
           EXPECT_EQ(doc.at("restart_required"), true);
           EXPECT_EQ(doc.at("restart_requested"), false);
           EXPECT_EQ(r.restartRequests, 0);
           // Visual style 1 opens the tray before the download only with --eject.
           EXPECT_EQ(r.transcript.Commands("E:", kEject), 0);
         }},
};

// The fixture for the table. Each of its instances runs one row of kCases.
class CommandLineUpdate : public ::testing::TestWithParam<CliCase> {};

TEST_P(CommandLineUpdate, StatusOutcomesRevisionsAndLines) {
  const CliCase& c = GetParam();
  // A row that interposes a backend runs only with the placeholder profile data, the build the
  // interposer is shown to fail against.
  if (c.setup.interpose && !kProfileBlobIsPlaceholder) GTEST_SKIP() << "real profile data";
  // Installed again for every row, so each run starts from the package as built.
  InstallPackage(PackageJson(c.settings, c.images));
  const CommandLineRun r = RunCommandLine(c.drives, c.args, c.setup);
  // Standard error is printed on a mismatch, since it usually says why.
  EXPECT_EQ(r.transcript.status, c.status) << r.err;
  json doc;
  // Status 2 ends before any JSON is written, so standard output is not parsed.
  if (c.status != 2) {
    // ASSERT stops the row here if standard output is not JSON, rather than failing every later
    // lookup.
    ASSERT_NO_THROW(doc = json::parse(r.out)) << r.out << r.err;
    // The JSON's status must equal the exit status.
    EXPECT_EQ(doc.at("status"), c.status);
    if (!c.outcomes.empty()) {
      EXPECT_EQ(Outcomes(doc), c.outcomes) << r.out;
    }
  }
  // Compared for every row, including those that set no outcomes.
  EXPECT_EQ(r.transcript.Revisions(), c.revisions);
  for (const std::string& line : c.errLines) {
    EXPECT_TRUE(HasLine(r.err, line)) << line << "\n" << r.err;
  }
  // Runs last, with doc still null for status 2.
  if (c.check) c.check(r, doc);
}

// Names each instance after its row's .name.
INSTANTIATE_TEST_SUITE_P(Rows, CommandLineUpdate, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CliCase>& info) {
                           return std::string(info.param.name);
                         });

// Only the placeholder build runs this; with the maker's profile data, the real-looking backend
// would not fail at the profile step.
TEST(CommandLineUpdateProfile, PlaceholderProfileDataFailsAtTheProfileStep) {
  if (!kProfileBlobIsPlaceholder) GTEST_SKIP() << "built with the maker's profile data";
  InstallPackage(PackageJson({.CHKDISC = '1'}, kOneImage));
  CommandLineSetup setup;
  // Wraps the simulated machine in a backend that looks like real hardware. Against placeholder
  // profile data, E: then fails at the profile step and is never written.
  setup.interpose =
      [](platform::DeviceBackend& machine) -> std::unique_ptr<platform::DeviceBackend> {
    return std::make_unique<RealLookingBackend>(machine);
  };
  const CommandLineRun r = RunCommandLine(Drives(kE), kUpdateYesJson, setup);
  EXPECT_EQ(r.transcript.status, 1);
  const json doc = json::parse(r.out);
  EXPECT_EQ(Outcomes(doc), (std::vector<std::string>{"E: failed at profile"}));
  EXPECT_EQ(Writes(r.transcript, "E:"), 0);
}

// The system log's lines, sorted: the drives' workers run side by side.
std::vector<std::string> SortedLines(const platform::RecordingSystemLog& log) {
  // Each line is prefixed with its severity, so the same text logged once as an error and once as
  // info does not compare equal.
  std::vector<std::string> lines;
  for (const platform::RecordingSystemLog::Line& l : log.Lines())
    lines.push_back((l.severity == platform::LogSeverity::kError ? "error: " : "info: ") + l.text);
  // Sorted because the drives' workers log in whatever order they run.
  std::sort(lines.begin(), lines.end());
  return lines;
}

// For drives that raise no question (no disc, not yet current), the command
// line sends each drive exactly the commands the window's automatic mode
// sends it, and leaves the same lines in the system log.
TEST(CommandLineUpdateCommands, SameAsTheAutomaticModeWindow) {
  const std::string package =
      PackageJson({.VISUAL_STYLE = '0', .CHKDISC = '1', .AUTOMODE = '1'}, kOneImage);
  const std::string drives = Drives(kE + ", " + kOther + ", " + kF);
  InstallPackage(package);
  Transcript window;
  std::vector<std::string> windowLog;
  {
    // Each run gets its own recorder, read before its block ends, so the two runs' log lines stay
    // apart.
    const platform::RecordingSystemLog log;
    // The window run only answers its one OK dialog.
    window = RunScenario(drives, R"({"actions": [{"answer": "OK"}]})");
    windowLog = SortedLines(log);
  }
  // Both must succeed, or the comparisons below would compare two failures.
  ASSERT_EQ(window.failure, "");
  ASSERT_EQ(window.status, 0);
  // Each run restores the carried images in place, as the program does once.
  InstallPackage(package);
  CommandLineRun cli;
  std::vector<std::string> cliLog;
  {
    const platform::RecordingSystemLog log;
    // Without --json, the commands and log lines must still be the same.
    cli = RunCommandLine(drives, {"--update", "--yes"});
    cliLog = SortedLines(log);
  }
  ASSERT_EQ(cli.transcript.status, 0) << cli.err;
  // A start and an outcome line for each of the two drives written.
  EXPECT_EQ(windowLog.size(), 4u) << ::testing::PrintToString(windowLog);
  // The same multiset of lines, whatever order each run wrote them in.
  EXPECT_EQ(cliLog, windowLog);
  // G: is included: it must get commands in the window run (at least its identification) and
  // exactly as many, equal ones, from the command line, though it is never written.
  for (const char* drive : {"E:", "F:", "G:"}) {
    std::vector<json> fromWindow, fromCli;
    for (const json& e : window.Of("cdb"))
      if (e.at("drive") == drive) fromWindow.push_back(e);
    for (const json& e : cli.transcript.Of("cdb"))
      if (e.at("drive") == drive) fromCli.push_back(e);
    ASSERT_FALSE(fromWindow.empty());
    ASSERT_EQ(fromCli.size(), fromWindow.size()) << drive;
    for (std::size_t i = 0; i < fromCli.size(); ++i) {
      json a = fromWindow[i], b = fromCli[i];
      // The time stamp differs between any two runs, so it is removed before the command records
      // are compared field by field.
      a.erase("t");
      b.erase("t");
      EXPECT_EQ(a, b) << drive << " command " << i;
    }
  }
  // Both runs leave every drive at the same revision.
  EXPECT_EQ(window.Revisions(), cli.transcript.Revisions());
}

// The keys the manual page documents for a JSON document: in its JSON
// OUTPUT section, the part that begins at the line `heading` and ends at the
// next `.B tarvo` heading or section. A key is a word of a `.B` or `.BR` line
// that begins with a key ("vendor ,", "format_version \", \" program"); lines
// that name a program or an option (".B tarvo\-pack inspect") are no keys.
std::set<std::string> DocumentedKeys(const std::string& heading) {
  // TARVO_MAN_PAGE is the page's path, given when the tests are built.
  std::ifstream page(TARVO_MAN_PAGE);
  // EXPECT rather than ASSERT: with the page missing, the loop reads nothing, and the empty-keys
  // check below fails as well.
  EXPECT_TRUE(page) << TARVO_MAN_PAGE;
  static const std::regex identifier("[A-Za-z_][A-Za-z_0-9]*");
  static const std::regex quoted("\"[^\"]*\"");
  std::set<std::string> keys;
  bool inSection = false, inPart = false;
  for (std::string line; std::getline(page, line);) {
    // Every .SH line resets the flag, so only the JSON OUTPUT section is read, and the next
    // section ends it.
    if (line.rfind(".SH", 0) == 0) inSection = line == ".SH JSON OUTPUT";
    if (!inSection) continue;
    // Each ".B tarvo \-\-" line starts a part; only the one equal to heading is read. The heading
    // line itself is skipped, so "tarvo" never becomes a key.
    if (line.rfind(".B tarvo \\-\\-", 0) == 0) {
      inPart = line == heading;
      continue;
    }
    if (!inPart || !(line.rfind(".B ", 0) == 0 || line.rfind(".BR ", 0) == 0)) continue;
    // Drops the macro name up to the first space and replaces each quoted string with a space. For
    // example, format_version ", " program becomes the words format_version and program.
    std::istringstream words(std::regex_replace(line.substr(line.find(' ') + 1), quoted, " "));
    std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
    // A line whose first word is not an identifier names a program or option, such as tarvo\-pack
    // with its backslash, and gives no key. For example, ".B vendor ," passes and yields just
    // vendor, since "," is no identifier.
    if (w.empty() || !std::regex_match(w[0], identifier)) continue;
    for (const std::string& word : w)
      if (std::regex_match(word, identifier)) keys.insert(word);
  }
  EXPECT_FALSE(keys.empty()) << heading;
  return keys;
}

// Every key of a document, at any depth.
void CollectKeys(const json& v, std::set<std::string>& keys) {
  // Object keys are collected at every depth, and a name used at two depths counts once.
  if (v.is_object()) {
    for (const auto& [k, child] : v.items()) {
      keys.insert(k);
      CollectKeys(child, keys);
    }
  } else if (v.is_array()) {
    for (const json& child : v) CollectKeys(child, keys);
  }
}

// The JSON documents of --update and --list carry exactly the keys the
// manual page documents for them: none undocumented, none documented that a
// document with an updated drive, a failed one (with its sense data) and a
// refused one lacks. The result documents what the listing does ("As in the
// listing") for its package and drives.
TEST(CommandLineUpdateJson, KeysAreTheDocumentedOnes) {
  // The headings are written as the page writes them, with roff's escaped hyphens.
  const std::set<std::string> listed = DocumentedKeys(".B tarvo \\-\\-list \\-\\-json");
  const std::set<std::string> updated = DocumentedKeys(".B tarvo \\-\\-update \\-\\-json");
  // A result may also use the listing's keys, since it documents its package and drives "as in the
  // listing".
  std::set<std::string> either = listed;
  either.insert(updated.begin(), updated.end());

  InstallPackage(PackageJson({.CHKDISC = '1'}, kOneImage));
  // F: fails at writing, so the written result carries a failed drive with sense data next to an
  // updated one.
  const std::string drives = Drives(kE + R"(, {"root": "F:\\", "revision": "B100",
                         "faults": {"write_fail": {"block": 1, "passes": 3}}})");
  // Naming an absent drive refuses it before any write. This gives the refused drive's shape along
  // with the result's top-level keys.
  const CommandLineRun update = RunCommandLine(drives, Args({"--drive", "/dev/sr9"}));
  json result;
  ASSERT_NO_THROW(result = json::parse(update.out)) << update.out << update.err;
  EXPECT_EQ(result.at("format_version"), 1);
  EXPECT_EQ(result.at("program").at("name"), "tarvo");
  EXPECT_EQ(Outcomes(result),
            (std::vector<std::string>{"/dev/sr9 refused"}));  // refused before any write
  // Written and failed: the same drives without the absent one.
  InstallPackage(PackageJson({.CHKDISC = '1'}, kOneImage));
  const CommandLineRun written = RunCommandLine(drives, kUpdateYesJson);
  const json writtenResult = json::parse(written.out);
  EXPECT_EQ(Outcomes(writtenResult),
            (std::vector<std::string>{"E: updated", "F: failed at writing"}));
  // Sense data is an object here; it is null when verifying fails.
  EXPECT_TRUE(writtenResult.at("drives")[1].at("sense").is_object());

  std::set<std::string> inResults;
  CollectKeys(result, inResults);
  CollectKeys(writtenResult, inResults);
  // First direction: every key seen in either result is documented for the result or for the
  // listing.
  for (const std::string& k : inResults)
    EXPECT_TRUE(either.count(k)) << "--update --json: " << k << " is not in the manual page";
  // Second direction: every key documented for --update appears in at least one of the two
  // results.
  for (const std::string& k : updated)
    EXPECT_TRUE(inResults.count(k)) << "--update --json: the manual page's " << k << " is missing";

  // The listing runs against the same machine, and its keys are checked against the listing's own
  // part only, in both directions.
  const CommandLineRun list = RunCommandLine(drives, {"--list", "--json"});
  json listing;
  ASSERT_NO_THROW(listing = json::parse(list.out)) << list.out << list.err;
  std::set<std::string> inListing;
  CollectKeys(listing, inListing);
  for (const std::string& k : inListing)
    EXPECT_TRUE(listed.count(k)) << "--list --json: " << k << " is not in the manual page";
  for (const std::string& k : listed)
    EXPECT_TRUE(inListing.count(k)) << "--list --json: the manual page's " << k << " is missing";
}

TEST(CommandLineUpdateText, TableForPeople) {
  InstallPackage(PackageJson({.CHKDISC = '1', .REBOOT = '1'}, kOneImage));
  const CommandLineRun r =
      RunCommandLine(Drives(kE + R"(, {"root": "F:\\", "revision": "B100", "medium": true})"),
                     {"--update", "--yes"});
  // Status 1 because F: holds a disc, though E: is updated.
  EXPECT_EQ(r.transcript.status, 1);
  std::istringstream out(r.out);
  std::vector<std::string> lines;
  for (std::string l; std::getline(out, l);) lines.push_back(l);
  // Exactly four lines on standard output: the header, one per drive, and the restart line.
  ASSERT_EQ(lines.size(), 4u) << r.out;
  // Only prefixes are pinned, so padding and trailing text may change.
  EXPECT_EQ(lines[0].rfind("DEVICE  MODEL                REVISION      OUTCOME", 0), 0u)
      << lines[0];
  EXPECT_EQ(lines[1].rfind("E:      ORVA CD-RW  QMZ418T  B100 -> B1ZZ  updated ", 0), 0u)
      << lines[1];
  // A failed drive shows its unchanged revision on both sides of the arrow, followed by the step
  // and the reason.
  EXPECT_EQ(lines[2].rfind("F:      ORVA CD-RW  QMZ418T  B100 -> B100  failed at disc and tray "
                           "check: a disc is in the drive",
                           0),
            0u)
      << lines[2];
  // REBOOT is set, and the restart line is printed even though one drive failed.
  EXPECT_EQ(lines[3], "Restart the machine to complete the update.");
}

// Drives slow enough that the progress is seen between the blocks: 512
// commands of 10 ms each.
const std::string kSlowE = R"({"root": "E:\\", "revision": "B100", "command_ms": 10})";
// Both slow drives share the same timing, so the live test's two lines advance together.
const std::string kSlowF = R"({"root": "F:\\", "revision": "B100", "command_ms": 10})";
// The large image used by every progress test.
const std::string kLargeImage = '[' + ImageFor("B1ZZ", 524288) + ']';

// Without a terminal: a line at each step, also those too short to be seen
// between two looks, and at every tenth of the blocks, the drive named by its
// device; nothing of it on standard output. The same lines however the looks
// fall.
TEST(CommandLineUpdateProgress, PlainLinesWithoutATerminal) {
  InstallPackage(PackageJson({.CHKDISC = '1'}, kLargeImage));
  const CommandLineRun r = RunCommandLine(Drives(kSlowE), {"--update", "--yes", "--json"});
  ASSERT_EQ(r.transcript.status, 0) << r.err;
  // The lines before the block pass, one per step, even for steps too short to be seen between two
  // looks.
  std::vector<std::string> expected = {"E:  starting", "E:  identify", "E:  profile"};
  // Tenths 0 through 10 give eleven lines, 0 % through 100 %.
  for (int tenth = 0; tenth <= 10; ++tenth)
    expected.push_back("E:  writing and verifying " + std::to_string(tenth * 10) + " %");
  for (const char* step : {"committing", "written", "re-identifying", "updated"})
    expected.push_back(std::string("E:  ") + step);
  std::vector<std::string> lines;
  std::istringstream err(r.err);
  for (std::string l; std::getline(err, l);) lines.push_back(l);
  // Exact equality: each line appears once, in this order, with nothing else on standard error.
  EXPECT_EQ(lines, expected) << r.err;
  // Standard output carries only the JSON, and no progress line reaches it.
  EXPECT_EQ(r.out.find("writing"), std::string::npos);
}

// A download that fails in its block pass: the steps before it, the tenths
// reached, and no end of the pass.
TEST(CommandLineUpdateProgress, PlainLinesOfAFailedPass) {
  InstallPackage(PackageJson({.CHKDISC = '1'}, kLargeImage));
  const CommandLineRun r =
      RunCommandLine(Drives(R"({"root": "E:\\", "revision": "B100", "command_ms": 10,
                 "faults": {"write_fail": {"block": 100, "passes": 3}}})"),
                     {"--update", "--yes", "--json"});
  ASSERT_EQ(r.transcript.status, 1) << r.err;
  // The steps before the pass and its first tenth come one after the other on standard error.
  EXPECT_NE(r.err.find("E:  starting\nE:  identify\nE:  profile\nE:  writing and verifying 0 %\n"),
            std::string::npos)
      << r.err;
  // The pass never reaches 100 %, and committing never starts.
  EXPECT_EQ(r.err.find("100 %"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("committing"), std::string::npos) << r.err;
  // The failed pass is closed with this line instead.
  EXPECT_NE(r.err.find("E:  download failed\n"), std::string::npos) << r.err;
}

TEST(CommandLineUpdateProgress, LiveLinesRewrittenOnATerminal) {
  InstallPackage(PackageJson({.CHKDISC = '1'}, kLargeImage));
  CommandLineSetup setup;
  // Makes standard error behave as a terminal, so progress is redrawn in place rather than
  // appended.
  setup.liveProgress = true;
  const CommandLineRun r =
      RunCommandLine(Drives(kSlowE + ", " + kSlowF), {"--update", "--yes", "--json"}, setup);
  ASSERT_EQ(r.transcript.status, 0) << r.err;
  // Two lines, redrawn in place: the cursor goes up two lines each time.
  EXPECT_NE(r.err.find("\x1b[2A\r\x1b[KE:  writing and verifying "), std::string::npos) << r.err;
  // The final redraw leaves each drive's last line, updated, in drive order.
  EXPECT_NE(r.err.find("\r\x1b[KE:  updated\n\r\x1b[KF:  updated\n"), std::string::npos);
}

// Run without arguments where neither a display nor a terminal is (cron, a
// configuration-management engine): one line naming what to run, status 2,
// no drive touched.
TEST(CommandLineWithoutScreen, SaysWhatToRunInstead) {
  // Even an automatic-mode package does not start: with no arguments, no display and no terminal,
  // nothing runs.
  InstallPackage(PackageJson({.AUTOMODE = '1'}, kOneImage));
  const CommandLineRun r = RunCommandLine(Drives(kE), {});
  EXPECT_EQ(r.transcript.status, 2);
  // Standard error holds exactly the one line, and no command reaches the drive.
  EXPECT_EQ(r.err, kNeedsDisplayOrTerminal);
  EXPECT_EQ(r.transcript.Commands("E:"), 0);
}

// An automatic-mode package whose update fails, on a front-end where nobody
// can answer the failure's dialog: the update failed, and that is the status
// (not the front-end's own failure, 70).
TEST(CommandLineWithoutScreen, FailedAutomaticUpdateIsStatusOneWithNobodyToAnswer) {
  InstallPackage(PackageJson({.AUTOMODE = '1'}, kOneImage));
  // No actions are scripted, so nobody answers the error dialog the failed commit raises.
  const Transcript t = RunScenario(
      Drives(R"({"root": "E:\\", "revision": "B100", "faults": {"reject_commit": true}})"),
      R"({"actions": []})");
  // The front-end records the unanswered dialog as its failure, yet the status stays 1 for the
  // failed update.
  EXPECT_NE(t.failure.find("unexpected Error dialog"), std::string::npos) << t.failure;
  EXPECT_EQ(t.status, 1);
}

}  // namespace
}  // namespace tarvo::test
