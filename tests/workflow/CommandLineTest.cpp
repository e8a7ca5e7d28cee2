// The command line of tarvo: every use but the plain run opens no window,
// --help and --version reach no drive, and --list sends only the scan's
// discovery and identification commands. The listing over simulated drives.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "DrivesFile.h"
#include "SimImage.h"
#include "TracingBackend.h"
#include "VirtualBus.h"
#include "device/ProfileBlob.h"
#include "package/EmbeddedPackageBlock.h"
#include "package/Sha256.h"
#include "platform/Context.h"
#include "platform/DeviceIo.h"
#include "platform/Trace.h"
#include "platform/simulated/VirtualScheduler.h"
#include "tests/scenarios/ScenarioSupport.h"
#include "tests/support/ForwardingBackend.h"
#include "workflow/CommandLine.h"
#include "workflow/ExitStatus.h"
#include "workflow/TarvoCommandLine.h"

namespace tarvo::test {
namespace {

using nlohmann::json;

// The hint handed to the program through CommandLineServices. The access-denied tests compare both
// the JSON field access_denied and the standard-error line against this same text, so changing it
// changes what they expect.
constexpr const char* kHint = "opening a drive needs rights.";

// What one call of Run leaves behind: the exit status, both output streams, whether the window
// callback ran, and what reached the simulated drives.
struct Outcome {
  // Stays -1 until RunTarvoCommandLine returns. The tests compare it with ToInt of an ExitStatus.
  int status = -1;
  std::string out;
  std::string err;
  // Set only by the window callback in Run's services. The NoArguments row expects true and every
  // other row expects false.
  bool windowOpened = false;
  std::vector<std::string> cdbs;  // every command block sent, as "12 00 ..."
  std::size_t opens = 0;          // drive devices the program tried to open
};

// The program's package, simulated drives behind the tracing backend, and
// the command line run in this process.
class TarvoCommandLineTest : public ::testing::Test {
 protected:
  // N2OMESSAGE 1: the rules then tell an already current drive.
  void SetUp() override {
    // Each test starts with this package. Tests that need a damaged or empty package call
    // InstallPackage again in their own body, before Run, which replaces it.
    InstallPackage(PackageJson({.N2OMESSAGE = '1'}, '[' + ImageFor() + ']'));
  }

  // `interpose` may put a backend between the program and the machine.
  Outcome Run(const std::vector<std::string>& args, const std::string& drives = R"({"drives": [
                  {"root": "E:\\", "address": [0, 0, 1, 0]},
                  {"root": "F:\\", "vendor": "LITEWAVE", "product": "DVDRW LW-5S",
                   "address": [1, 0, 0, 0]}]})",
              const Interpose& interpose = {}) {
    // A fresh context for each call, put in force by inForce for the rest of this call, so the
    // backend and trace sink set below do not carry from one Run to the next.
    platform::Context context;
    const platform::ScopedContext inForce(context);
    // Declared before the bus, so the clock is destroyed after it.
    platform::VirtualScheduler clock;
    sim::VirtualBus bus(sim::ParseDrivesJson(drives));
    bus.Install();
    // tracing wraps the bus. The backend set below is either tracing itself or what interpose
    // built on it, so in both cases commands reach the bus through tracing.
    sim::TracingBackend tracing(bus);
    std::unique_ptr<platform::DeviceBackend> between;
    // An empty Interpose leaves between null, and the next line falls back to tracing.
    // DriveThatCouldNotBeOpenedToIdentifyIt passes one that refuses the second open.
    if (interpose) between = interpose(tracing);
    context.SetDeviceBackend(between ? between.get() : &tracing);
    Outcome o;
    // Guards o.cdbs against concurrent calls of the sink.
    std::mutex m;
    context.SetTraceSink([&](const std::string& line) {
      // Each trace line is parsed as one JSON object. Only events whose "ev" is "cdb" are kept,
      // stored as their "cdb" text. json::parse throws on a line that is not JSON.
      const json e = json::parse(line);
      std::lock_guard<std::mutex> lk(m);
      if (e.at("ev") == "cdb") o.cdbs.push_back(e.at("cdb"));
    });
    // Builds argv as main would receive it: the program name, then the test's words, then a null
    // pointer at argv[argc]. For {"--list", "--json"} argc is 3.
    std::vector<std::string> words = {"tarvo"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers point into words, which stays alive and unresized until RunTarvoCommandLine
    // returns.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::ostringstream out, err;
    // Hands in output, error, the window opener and the hint. The opener only records that it was
    // called and returns 0, so no window is shown.
    const CommandLineServices services{out, err,
                                       [&] {
                                         o.windowOpened = true;
                                         return 0;
                                       },
                                       kHint};
    // The program runs in this process, over the embedded package block that SetUp or the test
    // installed.
    o.status = RunTarvoCommandLine(static_cast<int>(words.size()), argv.data(),
                                   EmbeddedPackageBlock(), services);
    // The sink is cleared before the bus is waited on and the backend removed, because its lambda
    // refers to o and m, which are locals of this call.
    context.SetTraceSink({});
    bus.WaitIdle();
    // The open attempts are read only after WaitIdle has returned.
    o.opens = bus.OpenAttempts().size();
    // The backend is detached before tracing, between and bus go out of scope at the end of this
    // call.
    context.SetDeviceBackend(nullptr);
    o.out = out.str();
    o.err = err.str();
    return o;
  }
};

// One row of the table test. outStart and errStart are prefixes checked with rfind(..., 0) == 0,
// so an empty string matches any output.
struct CommandLineCase {
  const char* name;
  std::vector<std::string> args;
  ExitStatus status;
  bool window;           // the interactive program runs
  // When true, the run must both trace some command and attempt some open. When false, it must do
  // neither.
  bool drives;           // commands reach the drives
  const char* outStart;  // what standard output begins with
  const char* errStart;  // what standard error begins with
};

// Lets gtest print a row by its name instead of dumping its bytes.
void PrintTo(const CommandLineCase& c, std::ostream* os) {
  *os << c.name;
}

// Each row gets the fixture's package from SetUp and runs through Run.
class CommandLineTable : public TarvoCommandLineTest,
                         public ::testing::WithParamInterface<CommandLineCase> {};

// Only the scan's commands: TEST UNIT READY (clearing a unit attention),
// INQUIRY and the flash identification.
bool DiscoveryOrIdentification(const std::string& cdb) {
  // rfind with position 0 can match only at the start, so each test is a prefix check. A command
  // beginning "DF 12" fails it, while one beginning "12 00" passes.
  return cdb.rfind("00 ", 0) == 0 || cdb.rfind("12 ", 0) == 0 || cdb.rfind("DF 11 ", 0) == 0;
}

TEST_P(CommandLineTable, StatusOutputAndWhatIsTouched) {
  const CommandLineCase& c = GetParam();
  const Outcome o = Run(c.args);
  // For example, UnknownOption expects ExitStatus::kUsage.
  EXPECT_EQ(o.status, ToInt(c.status));
  EXPECT_EQ(o.windowOpened, c.window);
  // Together with the next line, a row with drives false fails if any command was traced or any
  // open was attempted.
  EXPECT_EQ(!o.cdbs.empty(), c.drives);
  EXPECT_EQ(o.opens > 0, c.drives);
  // Only rows that reach the drives have commands here, and each of them must pass the prefix
  // filter.
  for (const std::string& cdb : o.cdbs) EXPECT_TRUE(DiscoveryOrIdentification(cdb)) << cdb;
  EXPECT_EQ(o.out.rfind(c.outStart, 0), 0u) << o.out;
  EXPECT_EQ(o.err.rfind(c.errStart, 0), 0u) << o.err;
  // A usage error is one line, then the usage.
  if (c.status == ExitStatus::kUsage) {
    // The first line of standard error is the message, and everything after its newline must be
    // exactly the usage text. For "-x" that is the unknown-option line followed by kTarvoUsage.
    EXPECT_EQ(o.err.substr(o.err.find('\n') + 1), kTarvoUsage);
    EXPECT_EQ(o.out, "");
  }
}

// The last argument names each instance after its row, so a failure reads as
// Tarvo/CommandLineTable.StatusOutputAndWhatIsTouched/HelpWinsOverList.
INSTANTIATE_TEST_SUITE_P(
    Tarvo, CommandLineTable,
    ::testing::Values(
        CommandLineCase{"NoArguments", {}, ExitStatus::kOk, true, false, "", ""},
        CommandLineCase{"Help", {"--help"}, ExitStatus::kOk, false, false, "usage: tarvo", ""},
        CommandLineCase{"ShortHelp", {"-h"}, ExitStatus::kOk, false, false, "usage: tarvo", ""},
        CommandLineCase{"HelpWinsOverList",
                        {"--list", "-h"},
                        ExitStatus::kOk,
                        false,
                        false,
                        "usage: tarvo",
                        ""},
        CommandLineCase{"Version", {"--version"}, ExitStatus::kOk, false, false, "tarvo ", ""},
        CommandLineCase{"List", {"--list"}, ExitStatus::kOk, false, true, "Package: ", ""},
        CommandLineCase{"ListJson", {"--list", "--json"}, ExitStatus::kOk, false, true, "{", ""},
        CommandLineCase{"JsonFirst", {"--json", "--list"}, ExitStatus::kOk, false, true, "{", ""},
        CommandLineCase{"UnknownOption",
                        {"--frobnicate"},
                        ExitStatus::kUsage,
                        false,
                        false,
                        "",
                        "tarvo: option \"--frobnicate\" is not understood\n"},
        CommandLineCase{"UnknownShortOption",
                        {"-x"},
                        ExitStatus::kUsage,
                        false,
                        false,
                        "",
                        "tarvo: unknown option \"-x\"\n"},
        CommandLineCase{"ValueWhereNoneIsTaken",
                        {"--list=yes"},
                        ExitStatus::kUsage,
                        false,
                        false,
                        "",
                        "tarvo: option \"--list=yes\" is not understood\n"},
        CommandLineCase{"JsonWithoutList",
                        {"--json"},
                        ExitStatus::kUsage,
                        false,
                        false,
                        "",
                        "tarvo: --json goes with --list or --update\n"},
        CommandLineCase{"ExtraArgument",
                        {"--list", "sr0"},
                        ExitStatus::kUsage,
                        false,
                        false,
                        "",
                        "tarvo: unexpected argument \"sr0\"\n"},
        CommandLineCase{"OnlyAnArgument",
                        {"update"},
                        ExitStatus::kUsage,
                        false,
                        false,
                        "",
                        "tarvo: unexpected argument \"update\"\n"},
        CommandLineCase{"VersionAndList",
                        {"--version", "--list"},
                        ExitStatus::kUsage,
                        false,
                        false,
                        "",
                        "tarvo: --version, --list and --update go alone\n"},
        CommandLineCase{"ListAndUpdate",
                        {"--update", "--list", "--yes"},
                        ExitStatus::kUsage,
                        false,
                        false,
                        "",
                        "tarvo: --version, --list and --update go alone\n"},
        CommandLineCase{"UpdateOptionWithoutUpdate",
                        {"--list", "--force", "--drive=E:"},
                        ExitStatus::kUsage,
                        false,
                        false,
                        "",
                        "tarvo: --force goes with --update\n"},
        CommandLineCase{"DriveWithoutItsValue",
                        {"--update", "--yes", "--drive"},
                        ExitStatus::kUsage,
                        false,
                        false,
                        "",
                        "tarvo: option \"--drive\" needs a value\n"},
        CommandLineCase{"EmptyDrive",
                        {"--update", "--yes", "--drive="},
                        ExitStatus::kUsage,
                        false,
                        false,
                        "",
                        "tarvo: --drive needs a drive\n"}),
    [](const ::testing::TestParamInfo<CommandLineCase>& info) { return info.param.name; });

TEST_F(TarvoCommandLineTest, VersionNamesTheProgramAndTheCarriedPackage) {
  const Outcome o = Run({"--version"});
  // The first line of output must begin "tarvo 1.". The package lines below are looked for after a
  // newline, so none of them can be the first line.
  EXPECT_EQ(o.out.substr(0, o.out.find('\n')).rfind("tarvo 1.", 0), 0u) << o.out;
  EXPECT_NE(o.out.find("\npackage: Flash Program for ORVA CD-RW  QMZ418T\n"), std::string::npos)
      << o.out;
  EXPECT_NE(o.out.find("\npackage date: "), std::string::npos);
  EXPECT_NE(o.out.find("\npackage tool version: "), std::string::npos);
}

// Uses no fixture: ParseCommandLine is called on its own, with no drives and no package.
TEST(ParseCommandLine, UpdateTakesItsOptionsInAnyOrder) {
  std::vector<std::string> words = {"tarvo",   "--drive=E:", "--update",        "-y",
                                    "--force", "--eject",    "--allow-battery", "--json",
                                    "--drive", "/dev/sr1",   "--restart"};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  // argc is 11: "tarvo" and ten option words.
  const CommandLine c = ParseCommandLine(static_cast<int>(words.size()), argv.data());
  // On failure c.error is streamed, so the message shows why the action was not kUpdate.
  ASSERT_EQ(c.action, CommandLine::Action::kUpdate) << c.error;
  // Both spellings are accepted: the joined --drive=E: and the separate --drive /dev/sr1. Drives
  // are kept in the order given, and a second one is added rather than replacing the first.
  EXPECT_EQ(c.update.drives, (std::vector<std::string>{"E:", "/dev/sr1"}));
  EXPECT_TRUE(c.update.yes && c.update.force && c.update.eject && c.update.allowBattery &&
              c.update.json && c.update.restart);
}

// The first run ends in a usage error. The second must still parse as a fresh command line and
// return 0.
TEST_F(TarvoCommandLineTest, ParsingTwiceInOneProcessStartsAfresh) {
  Run({"--frobnicate", "x"});
  EXPECT_EQ(Run({"--list", "--json"}).status, 0);
}

// The listing over simulated drives, as JSON.
struct ListingCase {
  const char* name;
  const char* drives;
  ExitStatus status;
  // Only the keys present in each expected object are compared, and output keys not named are
  // ignored. The number of drives must still match exactly.
  json expectedDrives;  // the keys given are compared
  // When true, the listing's access_denied and the whole of standard error must carry kHint. When
  // false, access_denied must be null and standard error empty.
  bool accessDenied;
};

void PrintTo(const ListingCase& c, std::ostream* os) {
  *os << c.name;
}

class ListingJson : public TarvoCommandLineTest,
                    public ::testing::WithParamInterface<ListingCase> {};

TEST_P(ListingJson, PackageDrivesAndVerdicts) {
  const ListingCase& c = GetParam();
  // c.drives replaces Run's two default drives.
  const Outcome o = Run({"--list", "--json"}, c.drives);
  EXPECT_EQ(o.status, ToInt(c.status)) << o.err;
  json listing;
  // Standard output must be one JSON document whatever the status. ASSERT stops the test before
  // the lookups below when it is not.
  ASSERT_NO_THROW(listing = json::parse(o.out)) << o.out;
  const json& p = listing.at("package");
  EXPECT_EQ(p.at("title"), "Flash Program for ORVA CD-RW  QMZ418T");
  EXPECT_EQ(p.at("usable"), true);
  // The expected value follows kProfileBlobIsPlaceholder, so the test holds for either profile
  // blob.
  EXPECT_EQ(p.at("flash_profiles"), kProfileBlobIsPlaceholder ? "placeholder" : "vendor");
  ASSERT_EQ(p.at("images").size(), 1u);
  EXPECT_EQ(p.at("images")[0].at("number"), 1);
  // Rebuilds a simulated image with revision B1ZZ, 65536 bytes and a third argument of 7. The
  // listing's sha256 must equal the digest of these bytes.
  const std::vector<std::uint8_t> image = sim::MakeSimImage("B1ZZ", 65536, 7);
  EXPECT_EQ(p.at("images")[0].at("sha256"), Sha256Hex(image.data(), image.size()));
  EXPECT_EQ(p.at("images")[0].at("digest"), "matches");
  EXPECT_EQ(p.at("images")[0].at("new_revision"), "B1ZZ");
  EXPECT_EQ(p.at("images")[0].at("size"), 65536);
  const json& drives = listing.at("drives");
  // Asserted, so the loop below never indexes past either array.
  ASSERT_EQ(drives.size(), c.expectedDrives.size()) << o.out;
  for (std::size_t i = 0; i < drives.size(); ++i)
    for (const auto& [key, value] : c.expectedDrives[i].items())
      EXPECT_EQ(drives[i].at(key), value) << "drive " << i << " key " << key;
  if (c.accessDenied) {
    EXPECT_EQ(listing.at("access_denied"), kHint);
    EXPECT_EQ(o.err, std::string("tarvo: access denied: ") + kHint + "\n");
  } else {
    // The key must be present and null. at throws if the program leaves it out.
    EXPECT_TRUE(listing.at("access_denied").is_null());
    EXPECT_EQ(o.err, "");
  }
  // Even the listing that is denied access sends only the scan's commands.
  for (const std::string& cdb : o.cdbs) EXPECT_TRUE(DiscoveryOrIdentification(cdb)) << cdb;
}

// One row per situation. Drives are compared in the order the listing gives them.
INSTANTIATE_TEST_SUITE_P(
    Situations, ListingJson,
    ::testing::Values(
        ListingCase{"Allowed",
                    R"({"drives": [{"root": "E:\\", "address": [0, 0, 1, 0],
                                    "flash_id": "BF D8 00 05"}]})",
                    ExitStatus::kOk, json::parse(R"([{"device": "E:", "vendor": "ORVA    ",
                        "product": "CD-RW  QMZ418T  ", "revision": "B100",
                        "flash_id": "BF D8 00 05", "state": "answered", "allowed": true,
                        "image": 1, "new_revision": "B1ZZ", "already_current": false,
                        "reason": null,
                        "scsi_address": {"adapter": 0, "path": 0, "target": 1, "lun": 0}}])"),
                    false},
        ListingCase{"Rejected",
                    R"({"drives": [{"root": "E:\\", "vendor": "LITEWAVE",
                                    "product": "DVDRW LW-5S", "revision": "1.02"}]})",
                    ExitStatus::kOk,
                    json::parse(R"([{"vendor": "LITEWAVE", "revision": "1.02", "allowed": false,
                                     "image": null, "new_revision": null,
                                     "already_current": false, "state": "answered",
                                     "reason": "another model"}])"),
                    false},
        ListingCase{"RevisionOutsideTheRules",
                    R"({"drives": [{"root": "E:\\", "revision": "B200"}]})", ExitStatus::kOk,
                    json::parse(R"([{"revision": "B200", "allowed": false,
                                     "reason": "revision not accepted by the rules"}])"),
                    false},
        // A drive that answered none of its inquiries, one whose texts are
        // blank, one whose unit attention never clears: none is identified.
        ListingCase{"NotIdentified",
                    R"({"drives": [{"root": "E:\\", "faults": {"inquiry_failures": 10}},
                                   {"root": "F:\\", "vendor": " ", "product": " "},
                                   {"root": "G:\\", "faults": {"unit_attention_stuck": true}}]})",
                    ExitStatus::kOk,
                    json::parse(R"([{"state": "silent", "vendor": "", "allowed": false,
                                     "reason": "not identified"},
                                    {"state": "answered", "vendor": "        ", "allowed": false,
                                     "reason": "not identified"},
                                    {"state": "not ready", "allowed": false,
                                     "reason": "not identified"}])"),
                    false},
        ListingCase{"AlreadyCurrent", R"({"drives": [{"root": "E:\\", "revision": "B1ZZ"}]})",
                    ExitStatus::kOk,
                    json::parse(R"([{"revision": "B1ZZ", "allowed": true, "image": 1,
                                     "already_current": true}])"),
                    false},
        ListingCase{"NoDrive", R"({"drives": []})", ExitStatus::kOk, json::array(), false},
        ListingCase{"LinuxDeviceNames",
                    R"({"drives": [{"root": "sr0", "address": [0, 0, 0, 0]},
                                   {"root": "s10", "address": [3, 0, 1, 0]}]})",
                    ExitStatus::kOk, json::parse(R"([{"device": "/dev/sr0", "allowed": true},
                                    {"device": "/dev/sr10", "allowed": true,
                                     "scsi_address": {"adapter": 3, "path": 0, "target": 1,
                                                      "lun": 0}}])"),
                    false},
        // The second drive's open is refused: the first is still listed.
        ListingCase{"AccessDenied",
                    R"({"drives": [{"root": "E:\\"},
                                   {"root": "F:\\", "faults": {"open_error": 5}}]})",
                    ExitStatus::kAccessDenied, json::parse(R"([{"device": "E:"}])"), true}),
    [](const ::testing::TestParamInfo<ListingCase>& info) { return info.param.name; });

// The second open of the scan, the one that identifies the drive, is refused.
class SecondOpenRefused final : public ForwardingBackend {
 public:
  using ForwardingBackend::ForwardingBackend;
  // Counts every open through this backend. Only the second fails; the first and the third onward
  // are forwarded to the machine.
  platform::DeviceHandle OpenDriveDevice(const char* root, std::uint32_t* error) override {
    // Pre-increment: the first call makes the count 1 and the second makes it 2.
    if (++opens_ == 2) {
      *error = 32;  // in use by another program
      // The error travels through the out-parameter, and the handle returned is the invalid one.
      return platform::kInvalidDeviceHandle;
    }
    return ForwardingBackend::OpenDriveDevice(root, error);
  }

 private:
  // Each Run builds a new SecondOpenRefused through the interpose lambda, so the count starts at
  // zero for each run.
  int opens_ = 0;
};

TEST_F(TarvoCommandLineTest, DriveThatCouldNotBeOpenedToIdentifyIt) {
  const Outcome o = Run({"--list", "--json"}, R"({"drives": [{"root": "E:\\"}]})",
                        [](platform::DeviceBackend& machine) {
                          return std::make_unique<SecondOpenRefused>(machine);
                        });
  EXPECT_EQ(o.status, ToInt(ExitStatus::kOk)) << o.err;
  const json drive = json::parse(o.out).at("drives").at(0);
  // The refused second open does not fail the listing. The status stays kOk, and the drive is
  // reported with state "not opened".
  EXPECT_EQ(drive.at("state"), "not opened");
  EXPECT_EQ(drive.at("allowed"), false);
  EXPECT_EQ(drive.at("reason"), "not identified");
  // No command reached the drive at all in this run.
  EXPECT_TRUE(o.cdbs.empty());
}

// Without the rights no drive is listed: the text says the drives could not
// be read and why, not that there are none.
TEST_F(TarvoCommandLineTest, TextListingWithoutRightsSaysTheDrivesCouldNotBeRead) {
  // Both drives refuse their open with error 5, so no drive can be listed.
  const Outcome o = Run({"--list"}, R"({"drives": [{"root": "E:\\", "faults": {"open_error": 5}},
                                                   {"root": "F:\\", "faults": {"open_error": 5}}]})");
  EXPECT_EQ(o.status, ToInt(ExitStatus::kAccessDenied));
  // The text must not claim that there are no drives.
  EXPECT_EQ(o.out.find("Drives: 0"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find(std::string("\nDrives: could not be read, access denied: ") + kHint + "\n"),
            std::string::npos)
      << o.out;
}

TEST_F(TarvoCommandLineTest, DamagedPackageListsDrivesAsNotAllowed) {
  InstallPackage(PackageJson({}, '[' + ImageFor() + ']'), [](std::uint8_t* block) {
    // Overwrites the digit at kHowManyBinEntry's value offset after packing.
    block[kHowManyBinEntry.ValueOffset()] = '7';  // more images than the format holds
  });
  const Outcome o = Run({"--list", "--json"}, R"({"drives": [{"root": "E:\\"}]})");
  // The status is kNoPackage, yet standard output is still a full JSON listing with the drive in
  // it.
  EXPECT_EQ(o.status, ToInt(ExitStatus::kNoPackage));
  const json listing = json::parse(o.out);
  EXPECT_EQ(listing.at("package").at("usable"), false);
  EXPECT_FALSE(listing.at("package").at("problem").get<std::string>().empty());
  EXPECT_EQ(listing.at("drives")[0].at("allowed"), false);
  // Every drive is refused, with the package's state as the reason rather than anything about the
  // drive.
  EXPECT_EQ(listing.at("drives")[0].at("reason"), "package not usable");
}

TEST_F(TarvoCommandLineTest, ImageThatDiffersFromWhatWasPackedIsDamaged) {
  InstallPackage(PackageJson({}, '[' + ImageFor() + ']'), [](std::uint8_t* block) {
    // A byte of image 1 beyond its head slot, as a damaged program file would hold.
    block[kImageAreaOffset + 5000] ^= 0x01;
  });
  const Outcome o = Run({"--list", "--json"}, R"({"drives": [{"root": "E:\\"}]})");
  EXPECT_EQ(o.status, ToInt(ExitStatus::kNoPackage));
  const json listing = json::parse(o.out);
  EXPECT_EQ(listing.at("package").at("usable"), false);
  EXPECT_EQ(listing.at("package").at("problem"), "image 1 differs from the image that was packed");
  // The per-image digest reports "mismatch", which is distinct from "missing" in the next test.
  EXPECT_EQ(listing.at("package").at("images")[0].at("digest"), "mismatch");
  EXPECT_EQ(listing.at("drives")[0].at("allowed"), false);
}

// A digit of BIN_START1 changed after packing moves image 1 away from its
// digest record: the listing calls the package damaged, as start-up does.
TEST_F(TarvoCommandLineTest, ImageMovedAwayFromItsRecordIsDamaged) {
  InstallPackage(PackageJson({}, '[' + ImageFor() + ']'),
                 [](std::uint8_t* block) { block[BinStartDigitsOffset(1) + 6] = '1'; });
  const Outcome o = Run({"--list", "--json"}, R"({"drives": [{"root": "E:\\"}]})");
  EXPECT_EQ(o.status, ToInt(ExitStatus::kNoPackage));
  const json listing = json::parse(o.out);
  EXPECT_EQ(listing.at("package").at("usable"), false);
  EXPECT_EQ(listing.at("package").at("problem"),
            "image 1 has no whole digest record where it starts, though the package carries "
            "digest records");
  // "missing" rather than "mismatch": no digest record is found where the moved image starts.
  EXPECT_EQ(listing.at("package").at("images")[0].at("digest"), "missing");
  EXPECT_EQ(listing.at("drives")[0].at("allowed"), false);
}

TEST_F(TarvoCommandLineTest, ProgramWithoutFirmwareIsListedCleanly) {
  // "[]" gives a package that carries no images.
  InstallPackage(PackageJson({}, "[]"));
  const Outcome o = Run({"--list", "--json"}, R"({"drives": [{"root": "E:\\"}]})");
  // The status is kOk even though usable is false. Unlike the damaged packages above, this one
  // does not end with kNoPackage.
  EXPECT_EQ(o.status, ToInt(ExitStatus::kOk)) << o.err;
  const json listing = json::parse(o.out);
  EXPECT_EQ(listing.at("package").at("usable"), false);
  EXPECT_EQ(listing.at("package").at("problem"), "the package carries no firmware");
  EXPECT_TRUE(listing.at("package").at("images").empty());
  EXPECT_EQ(listing.at("drives")[0].at("allowed"), false);
}

// Uses Run's two default drives: E: with the address [0, 0, 1, 0], and F: a LITEWAVE drive.
TEST_F(TarvoCommandLineTest, TextListingShowsDeviceAddressTextsAndVerdict) {
  const Outcome o = Run({"--list"});
  EXPECT_NE(o.out.find("Drives: 2\n"), std::string::npos) << o.out;
  // The address [0, 0, 1, 0] from the drives JSON appears as 0:0:1:0 between the device and the
  // inquiry texts.
  EXPECT_NE(o.out.find("  E:        0:0:1:0   ORVA     CD-RW  QMZ418T   B100  flash "),
            std::string::npos)
      << o.out;
  EXPECT_NE(o.out.find("allowed: image 1, new revision B1ZZ\n"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("LITEWAVE DVDRW LW-5S"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("flash BF D8 00 05  answered, allowed: image 1, new revision B1ZZ\n"),
            std::string::npos)
      << o.out;
  // The LITEWAVE drive answers but is refused as another model.
  EXPECT_NE(o.out.find("answered, not allowed: another model\n"), std::string::npos) << o.out;
}

// Takes a byte copy of the whole package block before the listing and compares it byte for byte
// afterwards.
TEST_F(TarvoCommandLineTest, ListingLeavesTheCarriedPackageAsItIs) {
  const std::uint8_t* data = EmbeddedPackageBlock().Data();
  // Copies exactly kPackageBlockSize bytes from the start of the block.
  const std::vector<std::uint8_t> before(data, data + kPackageBlockSize);
  Run({"--list"});
  EXPECT_TRUE(std::equal(before.begin(), before.end(), EmbeddedPackageBlock().Data()));
}

}  // namespace
}  // namespace tarvo::test
