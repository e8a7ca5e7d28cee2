// Finding, ordering and identifying the drives.
#include <cstring>
#include <string>

#include "SimulatedMachine.h"
#include "platform/Context.h"

namespace tarvo {
namespace {

// Turns a record's root path into a string, so that gtest can compare it and print it.
std::string RootOf(const DriveRecord& r) {
  return r.rootPath;
}

// Wraps a list of drive entries in the top-level drives array.
std::string Json(const std::string& drives) {
  return R"({"drives": [)" + drives + "]}";
}

// Builds one entry whose root is the letter followed by a colon and a backslash; extra must begin
// with a comma.
std::string Drive(char letter, const std::string& extra = "") {
  return std::string(R"({"root": ")") + letter + R"(:\\")" + extra + "}";
}

// An unused slot must be byte for byte equal to a value-initialised record.
bool SlotIsZero(const DriveRecord& r) {
  static const DriveRecord kZero{};
  return std::memcmp(&r, &kZero, sizeof r) == 0;
}

class DiscoveryTest : public SimulatedMachine {};

// Only E: is scanned: the removable A: and the fixed C: are passed over. The display name takes 32
// bytes: the vendor padded to 8, the product padded to 16, then 8 zero bytes.
TEST_F(DiscoveryTest, FillsTheRecordsOfEveryDrive) {
  Machine(
      Json(R"({"root": "A:\\", "type": "removable"}, {"root": "C:\\", "type": "fixed"},)" +
           Drive('E', R"(, "address": [1, 0, 3, 0], "vendor": "ORVA", "product": "CD-RW  QMZ418T",
                  "revision": "B100", "vendor_info": "2003/05/01", "flash_id": "DA C8 00 00")")));
  AtapiDevice device;
  ASSERT_EQ(device.DriveCount(), 1);
  const DriveRecord& r = *device.DriveAt(0);
  EXPECT_EQ(std::string(r.displayName, 32),
            std::string("ORVA    CD-RW  QMZ418T  ") + std::string(8, '\0'));
  EXPECT_STREQ(r.vendor, "ORVA    ");
  EXPECT_STREQ(r.product, "CD-RW  QMZ418T  ");
  EXPECT_STREQ(r.revision, "B100");
  EXPECT_STREQ(r.vendorInfo, "2003/05/01");
  EXPECT_STREQ(r.rootPath, "E:\\");
  EXPECT_EQ(0, std::memcmp(r.flashId, "\xDA\xC8\x00\x00", 4));
  EXPECT_EQ(r.adapter, 1);
  EXPECT_EQ(r.target, 3);
  EXPECT_EQ(r.lun, 0);
  EXPECT_EQ(r.path, 0);
  EXPECT_EQ(r.present, 1);
  EXPECT_EQ(r.viaAspi, 0);
  EXPECT_EQ(r.matched, 0);
  for (int i = 1; i < kMaxDrives; ++i) EXPECT_TRUE(SlotIsZero(device.drives[i])) << i;
  // Only the CD/DVD root was opened: once for the address, once to identify.
  EXPECT_EQ(Bus().OpenAttempts(), (std::vector<std::string>{"E:\\", "E:\\"}));
}

// A root given no type counts as a CD drive even when it is A:, so the first root is scanned like
// any other.
TEST_F(DiscoveryTest, FirstRootBeingACdDriveIsExaminedToo) {
  Machine(Json(Drive('A', R"(, "product": "FIRST")") + "," + Drive('D')));
  AtapiDevice device;
  ASSERT_EQ(device.DriveCount(), 2);
  EXPECT_EQ(RootOf(*device.DriveAt(0)), "A:\\");
  EXPECT_STREQ(device.DriveAt(0)->product, "FIRST           ");
}

// Seventeen CD roots, D: to T:, but only sixteen slots: slot 15 holds S:, and T: is never opened.
TEST_F(DiscoveryTest, SeventeenCdRootsOnlyTheFirstSixteenAreExamined) {
  std::string drives;
  for (char c = 'D'; c < 'D' + 17; ++c) {
    if (!drives.empty()) drives += ",";
    drives += Drive(c, R"(, "address": [0, 0, )" + std::to_string(c - 'D') + ", 0]");
  }
  Machine(Json(drives));
  AtapiDevice device;
  EXPECT_EQ(device.DriveCount(), 16);
  EXPECT_EQ(RootOf(*device.DriveAt(15)), "S:\\");
  for (const std::string& opened : Bus().OpenAttempts()) EXPECT_NE(opened, "T:\\");
}

// E:'s open fails with error 5, so F: moves up into slot 1, slot 2 stays zeroed, and lastOpenError
// keeps the access-denied error.
TEST_F(DiscoveryTest, RootThatCannotBeOpenedLeavesNoGap) {
  Machine(Json(Drive('D', R"(, "address": [0, 0, 0, 0])") + "," +
               Drive('E', R"(, "address": [0, 0, 1, 0], "faults": {"open_error": 5})") + "," +
               Drive('F', R"(, "address": [0, 0, 2, 0])")));
  AtapiDevice device;
  ASSERT_EQ(device.DriveCount(), 2);
  EXPECT_EQ(RootOf(*device.DriveAt(0)), "D:\\");
  EXPECT_EQ(RootOf(*device.DriveAt(1)), "F:\\");
  EXPECT_EQ(device.DriveAt(2), nullptr);
  EXPECT_EQ(device.IsPresent(2), 0);
  EXPECT_TRUE(SlotIsZero(device.drives[2]));
  EXPECT_EQ(device.lastOpenError, platform::kErrorAccessDenied);
}

// E: and G: answer no address query, so in root order they get adapters 2 and 3 with path, target
// and lun 0, even though G's entry lists 0-1-2-3. Sorted by adapter, this gives F (1), E (2), G
// (3), D (4).
TEST_F(DiscoveryTest, DrivesWithoutAddressGetAdaptersTwoThreeInRootOrder) {
  Machine(Json(Drive('D', R"(, "address": [4, 0, 0, 0], "product": "PORT4")") + "," +
               Drive('E', R"(, "product": "NOADDR1", "faults": {"address_query": "fail"})") + "," +
               Drive('F', R"(, "address": [1, 0, 5, 0], "product": "PORT1")") + "," +
               Drive('G', R"(, "product": "NOADDR2", "address": [0, 1, 2, 3],
                              "faults": {"address_query": "fail"})")));
  AtapiDevice device;
  ASSERT_EQ(device.DriveCount(), 4);
  struct {
    const char* root;
    int adapter, path, target, lun;
  } const kOrder[] = {
      {"F:\\", 1, 0, 5, 0}, {"E:\\", 2, 0, 0, 0}, {"G:\\", 3, 0, 0, 0}, {"D:\\", 4, 0, 0, 0}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const DriveRecord& r = *device.DriveAt(i);
    EXPECT_EQ(RootOf(r), kOrder[i].root);
    EXPECT_EQ(r.adapter, kOrder[i].adapter);
    EXPECT_EQ(r.path, kOrder[i].path);
    EXPECT_EQ(r.target, kOrder[i].target);
    EXPECT_EQ(r.lun, kOrder[i].lun);
  }
}

// A drive whose address query comes back empty gets no slot.
TEST_F(DiscoveryTest, EmptyAddressAnswerLeavesTheDriveOut) {
  Machine(Json(Drive('D', R"(, "faults": {"address_query": "empty"})") + "," + Drive('E')));
  AtapiDevice device;
  ASSERT_EQ(device.DriveCount(), 1);
  EXPECT_EQ(RootOf(*device.DriveAt(0)), "E:\\");
}

// Equal addresses keep their root order, so E stays before H.
TEST_F(DiscoveryTest, SortedByAdapterPathTargetLunAndStableForEqualAddresses) {
  Machine(Json(Drive('D', R"(, "address": [1, 0, 0, 0])") + "," +
               Drive('E', R"(, "address": [0, 0, 1, 0])") + "," +
               Drive('F', R"(, "address": [0, 1, 0, 0])") + "," +
               Drive('G', R"(, "address": [0, 0, 1, 1])") + "," +
               Drive('H', R"(, "address": [0, 0, 1, 0])") + "," +
               Drive('I', R"(, "address": [0, 0, 0, 7])")));
  AtapiDevice device;
  ASSERT_EQ(device.DriveCount(), 6);
  std::string order;
  for (int i = 0; i < 6; ++i) order += device.DriveAt(i)->rootPath[0];
  // I (0-0-0-7), E and H (0-0-1-0, in root order), G (0-0-1-1), F (path 1), D (port 1)
  EXPECT_EQ(order, "IEHGFD");
}

// Each drive gets ten inquiry attempts of its own: 3 failures give 4 inquiries and 9 failures give
// 10. With 10 failures, F: is still listed, but with empty texts and marked silent.
TEST_F(DiscoveryTest, EachDriveHasTenInquiryAttemptsOfItsOwn) {
  Machine(Json(Drive('D', R"(, "address": [0, 0, 0, 0], "faults": {"inquiry_failures": 3})") + "," +
               Drive('E', R"(, "address": [0, 0, 1, 0], "faults": {"inquiry_failures": 9})") + "," +
               Drive('F', R"(, "address": [0, 0, 2, 0], "faults": {"inquiry_failures": 10})")));
  AtapiDevice device;
  ASSERT_EQ(device.DriveCount(), 3);
  EXPECT_EQ(Bus().Log().Count(0x12, "D:"), 4);
  EXPECT_STREQ(device.DriveAt(0)->product, "CD-RW  QMZ418T  ");
  EXPECT_EQ(Bus().Log().Count(0x12, "E:"), 10);
  EXPECT_STREQ(device.DriveAt(1)->revision, "B100");
  // No answer in ten attempts: listed, with empty texts.
  EXPECT_EQ(Bus().Log().Count(0x12, "F:"), 10);
  const DriveRecord& silent = *device.DriveAt(2);
  EXPECT_EQ(silent.present, 1);
  EXPECT_EQ(silent.displayName[0], '\0');
  EXPECT_EQ(silent.vendor[0], '\0');
  EXPECT_EQ(silent.revision[0], '\0');
  EXPECT_EQ(silent.scanState, kScanSilent);
  EXPECT_EQ(device.DriveAt(0)->scanState, kScanAnswered);
  EXPECT_EQ(device.DriveAt(1)->scanState, kScanAnswered);
}

TEST_F(DiscoveryTest, InquiryAttemptsEndAfterHalfAMinute) {
  // Each failing inquiry takes seven seconds: the fifth starts at 28 s, and
  // no sixth follows.
  Machine(Json(Drive('D', R"(, "faults": {"inquiry_failures": 10, "slow_command_seconds": 7,
                                          "slow_commands": ["12"]})")));
  AtapiDevice device;
  EXPECT_EQ(Bus().Log().Count(0x12, "D:"), 5);
  EXPECT_EQ(device.DriveAt(0)->scanState, kScanSilent);
}

// A drive whose unit attention never clears is not ready: it is not asked
// who it is, so no rule can take it; the scan goes on with the next drive.
TEST_F(DiscoveryTest, DriveWhoseUnitAttentionNeverClearsIsLeftUnidentified) {
  // D: stays in unit attention; 16 test-unit-ready polls are sent to it, and no inquiry (12) and
  // no flash id read (DF) follow.
  Machine(
      Json(Drive('D', R"(, "address": [0, 0, 0, 0], "faults": {"unit_attention_stuck": true})") +
           "," + Drive('E', R"(, "address": [0, 0, 1, 0])")));
  AtapiDevice device;
  ASSERT_EQ(device.DriveCount(), 2);
  const DriveRecord& stuck = *device.DriveAt(0);
  EXPECT_EQ(stuck.scanState, kScanNotReady);
  EXPECT_FALSE(IdentityRead(stuck));
  EXPECT_EQ(Bus().Log().Count(0x00, "D:"), 16);
  EXPECT_EQ(Bus().Log().Count(0x12, "D:"), 0);
  EXPECT_EQ(Bus().Log().Count(0xDF, "D:"), 0);
  EXPECT_EQ(device.DriveAt(1)->scanState, kScanAnswered);
  EXPECT_STREQ(device.DriveAt(1)->revision, "B100");
}

// D: keeps its flash id; E: answers with zeros and F:'s flash read fails, so both keep four zero
// bytes.
TEST_F(DiscoveryTest, FlashIdOnlyFromANonZeroAnswer) {
  Machine(
      Json(Drive('D', R"(, "address": [0, 0, 0, 0], "flash_id": "C2 38 00 05")") + "," +
           Drive('E', R"(, "address": [0, 0, 1, 0], "faults": {"zero_flash_id": true})") + "," +
           Drive('F', R"(, "address": [0, 0, 2, 0], "faults": {"transport_failure_on": ["DF"]})")));
  AtapiDevice device;
  ASSERT_EQ(device.DriveCount(), 3);
  EXPECT_EQ(0, std::memcmp(device.DriveAt(0)->flashId, "\xC2\x38\x00\x05", 4));
  EXPECT_EQ(0, std::memcmp(device.DriveAt(1)->flashId, "\0\0\0\0", 4));
  EXPECT_EQ(0, std::memcmp(device.DriveAt(2)->flashId, "\0\0\0\0", 4));
}

// The first poll meets unit attention (key 06), the second finds the drive not ready (key 02, no
// medium), and only then comes the inquiry.
TEST_F(DiscoveryTest, UnitAttentionIsClearedBeforeTheInquiry) {
  Machine(Json(Drive('D', R"(, "unit_attention": true)")));
  AtapiDevice device;
  auto records = Bus().Log().Records();
  ASSERT_GE(records.size(), 3u);
  EXPECT_EQ(records[0].cdb[0], 0x00);
  EXPECT_EQ(records[0].senseKey, 0x06);
  EXPECT_EQ(records[1].cdb[0], 0x00);
  EXPECT_EQ(records[1].senseKey, 0x02);
  EXPECT_EQ(records[2].cdb[0], 0x12);
}

// DriveAt accepts indexes 0 to count-1 and gives null for any other; IsPresent gives 0 past the
// count, and the const overload returns the same record.
TEST_F(DiscoveryTest, DriveAtAndIsPresentBounds) {
  Machine(Json(Drive('D') + "," + Drive('E')));
  AtapiDevice device;
  ASSERT_EQ(device.DriveCount(), 2);
  EXPECT_NE(device.DriveAt(1), nullptr);
  EXPECT_EQ(device.DriveAt(2), nullptr);  // index equal to the count
  EXPECT_EQ(device.DriveAt(-1), nullptr);
  EXPECT_EQ(device.IsPresent(1), 1);
  EXPECT_EQ(device.IsPresent(2), 0);
  EXPECT_EQ(device.IsPresent(16), 0);
  const AtapiDevice& constant = device;
  EXPECT_EQ(constant.DriveAt(1), device.DriveAt(1));
}

// A machine with only a fixed drive, and one with no device backend at all, both yield zero
// drives.
TEST_F(DiscoveryTest, NoRootsNoDrives) {
  Machine(R"({"drives": [{"root": "C:\\", "type": "fixed"}]})");
  AtapiDevice device;
  EXPECT_EQ(device.DriveCount(), 0);
  platform::CurrentContext().SetDeviceBackend(nullptr);
  AtapiDevice withoutBackend;
  EXPECT_EQ(withoutBackend.DriveCount(), 0);
}

class AspiDiscoveryTest : public SimulatedMachine {};

// ASPI lists drives by address without opening any root: the fixed device is left out, and the
// open error has no effect. Every root path is empty, and the path is recorded as 0 even for the
// drive listed at path 3.
TEST_F(AspiDiscoveryTest, FindsCdDevicesByAddressWithEmptyRoots) {
  Machine(R"({"drives": [
    {"root": "C:\\", "type": "fixed", "address": [0, 0, 0, 0]},
    {"root": "E:\\", "address": [1, 0, 4, 0], "product": "SECOND"},
    {"address": [0, 0, 2, 1], "product": "FIRST", "faults": {"open_error": 5}},
    {"root": "F:\\", "address": [0, 3, 5, 0], "product": "PATH3"}]})",
          Transport::kAspi);
  AtapiDevice device;
  ASSERT_EQ(device.DriveCount(), 3);
  const char* kProducts[] = {"FIRST           ", "PATH3           ", "SECOND          "};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const DriveRecord& r = *device.DriveAt(i);
    EXPECT_STREQ(r.product, kProducts[i]);
    EXPECT_EQ(r.rootPath[0], '\0');
    EXPECT_EQ(r.path, 0);
    EXPECT_EQ(r.viaAspi, 1);
  }
  EXPECT_EQ(device.DriveAt(0)->lun, 1);
  EXPECT_EQ(device.DriveAt(1)->target, 5);
  EXPECT_EQ(device.DriveAt(2)->adapter, 1);
  EXPECT_EQ(Bus().OpenAttempts().size(), 0u);
}

// Adapter 1 fails, so the enumeration stops there: only adapter 0's drive is found, and adapter 2
// is never asked.
TEST_F(AspiDiscoveryTest, FailingAdapterEndsTheEnumeration) {
  Machine(R"({"aspi": {"adapters": 3, "failing_adapter": 1}, "drives": [
    {"address": [0, 0, 0, 0], "product": "ON0"}, {"address": [1, 0, 0, 0], "product": "ON1"},
    {"address": [2, 0, 0, 0], "product": "ON2"}]})",
          Transport::kAspi);
  AtapiDevice device;
  ASSERT_EQ(device.DriveCount(), 1);
  EXPECT_STREQ(device.DriveAt(0)->product, "ON0             ");
}

TEST_F(AspiDiscoveryTest, SixteenDrivesAtMost) {
  std::string drives;
  // The entries alternate between adapters 0 and 1 for each of targets 0 to 8, eighteen drives in
  // all.
  for (int t = 0; t < 9; ++t)
    for (int a = 0; a < 2; ++a) {
      if (!drives.empty()) drives += ",";
      // Appended in two steps: GCC 12 at -O3 warns falsely that a string
      // literal + a temporary string copies overlapping memory (-Wrestrict).
      drives += R"({"address": [)";
      drives += std::to_string(a) + ", 0, " + std::to_string(t) + ", 0]}";
    }
  Machine(Json(drives), Transport::kAspi);
  AtapiDevice device;
  ASSERT_EQ(device.DriveCount(), 16);
  // Adapter 0 is enumerated first: its nine drives, then seven of adapter 1.
  EXPECT_EQ(device.DriveAt(8)->adapter, 0);
  EXPECT_EQ(device.DriveAt(15)->adapter, 1);
  EXPECT_EQ(device.DriveAt(15)->target, 6);
}

// With zero adapters there are no drives, and boxes_ stays empty.
TEST_F(AspiDiscoveryTest, NoAdaptersNoDrives) {
  Machine(R"({"aspi": {"adapters": 0}, "drives": [{"address": [0, 0, 0, 0]}]})", Transport::kAspi);
  AtapiDevice device;
  EXPECT_EQ(device.DriveCount(), 0);
  EXPECT_TRUE(boxes_.empty());
}

}  // namespace
}  // namespace tarvo
