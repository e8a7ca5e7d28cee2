/*
 * Turns the drives file's JSON into a BusConfig. ParseDrivesJson parses the text strictly, then
 * Reader::Bus checks the top level and hands each drive entry to Drive, which reads its faults
 * through Faults; Bus then reads the optional aspi and power objects. Each object's keys are
 * checked against an allowed set before its values are read, and each value is checked for kind
 * and range. The first problem throws DrivesFileError with the origin and a dotted path such as
 * drives[2].faults.write_fail.block. Duplicate roots are found with RootKey while the drives are
 * read.
 */
#include "DrivesFile.h"

#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "JsonFields.h"

namespace tarvo::sim {

namespace {

using nlohmann::json;

// Longer than any run; a million seconds is still far from the clock's limit
// in nanoseconds.
constexpr double kLongestDurationSeconds = 1e6;

// Roots name the same drive when their first two characters match, the
// letter whatever its case; a shorter root names no drive of its own.
std::optional<std::string> RootKey(const std::string& root) {
  // A root shorter than two characters, such as an empty one, gets no key, so Bus leaves it out of
  // the duplicate check.
  if (root.size() < 2) return std::nullopt;
  // Only the first two characters count: "e:\\" and "E:" both give "E:", so they name one drive.
  return std::string{static_cast<char>(std::toupper(static_cast<unsigned char>(root[0]))), root[1]};
}

// Adds the drives file's value kinds to JsonFields; every failed check ends in Fail, which throws
// with the file's origin, so a method returns only a value that passed.
class Reader : public JsonFields<DrivesFileError> {
 public:
  using JsonFields::JsonFields;

  long long Integer(const json& v, const std::string& where, long long lo, long long hi) const {
    // Fractions and non-numbers are rejected before any range test.
    if (!v.is_number_integer()) Fail(where, "expected a whole number");
    // A value beyond the signed range must not wrap into the allowed one.
    const bool inRange = v.is_number_unsigned()
                             ? v.get<unsigned long long>() <= static_cast<unsigned long long>(hi)
                             : v.get<long long>() >= lo && v.get<long long>() <= hi;
    // For example, 18446744073709551615 is held as unsigned and compared against hi alone, so it
    // fails rather than reading as -1 and passing the -1 lower bound that ready_after_polls
    // allows.
    if (!inRange)
      Fail(where, "must lie between " + std::to_string(lo) + " and " + std::to_string(hi));
    // The value lies within lo..hi here, so the signed read is exact.
    return v.get<long long>();
  }

  // A duration in `unit` seconds (1: seconds, 1e-3: milliseconds). Durations
  // become whole nanoseconds of the clock; beyond the bound the conversion
  // would overflow, and a hung drive would answer at once.
  double Duration(const json& v, const std::string& where, double unit) const {
    // The bound in the given unit: 1e6 for seconds and 1e9 for milliseconds (unit 1e-3), so
    // command_ms may reach 1000000000.
    const double most = kLongestDurationSeconds / unit;
    if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > most) {
      char range[64];
      // "%.0f" prints the bound without a fraction, as "1000000" for seconds.
      std::snprintf(range, sizeof range, "%.0f", most);
      Fail(where, std::string("expected a number from 0 to ") + range);
    }
    return v.get<double>();
  }

  // "BF D8 00 05" or "12": hexadecimal bytes separated by blanks.
  std::vector<std::uint8_t> HexBytes(const json& v, const std::string& where) const {
    // Text rejects a non-text value first; the stream then splits the text at blanks, so an empty
    // or all-blank text gives no bytes.
    std::istringstream in(Text(v, where));
    std::vector<std::uint8_t> bytes;
    std::string word;
    while (in >> word) {
      std::size_t used = 0;
      unsigned long b = 0;
      try {
        // Parses base 16; used counts the characters read, so "1G" stops after one of two
        // characters and fails below.
        b = std::stoul(word, &used, 16);
      } catch (const std::exception&) {
        // A word with no leading hex digit, such as "ZZ", makes stoul throw; used becomes 0, so it
        // fails with the same message.
        used = 0;
      }
      // "100" parses to 256 and fails the 0xFF bound, while "BF D8 00 05" gives four bytes.
      if (used != word.size() || b > 0xFF)
        Fail(where, "\"" + word + "\" is not a hexadecimal byte");
      bytes.push_back(static_cast<std::uint8_t>(b));
    }
    return bytes;
  }

  std::vector<std::uint8_t> Opcodes(const json& v, const std::string& where) const {
    // Each item must be a text holding exactly one byte. "12 DF" in a single item fails, and an
    // empty list gives no opcodes.
    if (!v.is_array()) Fail(where, "expected a list of opcodes such as [\"12\", \"DF\"]");
    std::vector<std::uint8_t> ops;
    for (const auto& item : v) {
      auto b = HexBytes(item, where);
      if (b.size() != 1) Fail(where, "each opcode is one hexadecimal byte");
      ops.push_back(b[0]);
    }
    return ops;
  }

  std::uint32_t DriveType(const json& v, const std::string& where) const {
    // Maps each accepted name to its platform drive-type constant; names must match exactly, case
    // included.
    static const std::pair<const char*, std::uint32_t> kTypes[] = {
        {"unknown", platform::kDriveUnknown},     {"no_root_dir", platform::kDriveNoRootDir},
        {"removable", platform::kDriveRemovable}, {"fixed", platform::kDriveFixed},
        {"remote", platform::kDriveRemote},       {"cdrom", platform::kDriveCdrom},
        {"ramdisk", platform::kDriveRamdisk}};
    std::string name = Text(v, where);
    for (const auto& [n, t] : kTypes)
      if (name == n) return t;
    // Fail does not return, so no value is needed after the loop.
    Fail(where, "unknown drive type \"" + name + "\"");
  }

  std::array<int, 4> Address(const json& v, const std::string& where) const {
    // Four integers in the order adapter, path, target, lun, each from 0 to 255.
    if (!v.is_array() || v.size() != 4) Fail(where, "expected [adapter, path, target, lun]");
    std::array<int, 4> a{};
    for (int i = 0; i < 4; ++i) a[i] = static_cast<int>(Integer(v[i], where, 0, 255));
    return a;
  }

  void BlockFault(const json& v, const std::string& where, int* block, int* passes) const {
    // An absent block reads as 0 and an absent passes as 1; OnlyKeys also rejects a value that is
    // not an object.
    OnlyKeys(v, where, {"block", "passes"});
    *block = static_cast<int>(Integer(v.value("block", json(0)), where + ".block", 0, 1 << 20));
    *passes = static_cast<int>(Integer(v.value("passes", json(1)), where + ".passes", 0, 1000));
  }

  void Faults(const json& f, const std::string& where, DriveConfig& d) const {
    // Each key here has a branch below. A key added to the set without a branch would be accepted
    // and then ignored.
    static const std::set<std::string> kFaultKeys = {
        "open_error",           "address_query",          "inquiry_failures",
        "zero_flash_id",        "transport_failure_on",   "slow_command_seconds",
        "slow_commands",        "stop_answering_after",   "write_fail",
        "readback_mismatch",    "reject_profile",         "reject_commit",
        "unit_attention_stuck", "stop_answering_at_write"};
    // The keys are checked before the loop, so the branch chain below needs no final else.
    OnlyKeys(f, where, kFaultKeys);
    DriveFaults& x = d.faults;
    for (const auto& [key, v] : f.items()) {
      std::string at = where + "." + key;
      if (key == "open_error") {
        // Any 32-bit value is allowed.
        x.openError = static_cast<std::uint32_t>(Integer(v, at, 0, 0xFFFFFFFFll));
      } else if (key == "address_query") {
        std::string q = Text(v, at);
        if (q == "ok")
          x.addressQuery = AddressQuery::kOk;
        else if (q == "fail")
          x.addressQuery = AddressQuery::kFail;
        else if (q == "empty")
          x.addressQuery = AddressQuery::kEmpty;
        else
          Fail(at, "expected \"ok\", \"fail\" or \"empty\"");
      } else if (key == "inquiry_failures") {
        x.inquiryFailures = static_cast<int>(Integer(v, at, 0, 1 << 30));
      } else if (key == "zero_flash_id") {
        x.zeroFlashId = Flag(v, at);
      } else if (key == "transport_failure_on") {
        x.transportFailureOn = Opcodes(v, at);
      } else if (key == "slow_command_seconds") {
        x.slowCommandSeconds = Duration(v, at, 1);
      } else if (key == "slow_commands") {
        x.slowCommandOpcodes = Opcodes(v, at);
      } else if (key == "stop_answering_after") {
        x.stopAnsweringAfter = static_cast<int>(Integer(v, at, 0, 1 << 30));
      } else if (key == "stop_answering_at_write") {
        x.stopAnsweringAtWrite = static_cast<int>(Integer(v, at, 0, 1 << 30));
      } else if (key == "unit_attention_stuck") {
        x.unitAttentionStuck = Flag(v, at);
      } else if (key == "write_fail") {
        // The two block faults and the two reject flags go to the firmware's faults, not to
        // d.faults.
        BlockFault(v, at, &d.firmware.faults.writeFailBlock, &d.firmware.faults.writeFailPasses);
      } else if (key == "readback_mismatch") {
        BlockFault(v, at, &d.firmware.faults.readbackMismatchBlock,
                   &d.firmware.faults.readbackMismatchPasses);
      } else if (key == "reject_profile") {
        d.firmware.faults.rejectProfile = Flag(v, at);
      } else if (key == "reject_commit") {
        d.firmware.faults.rejectCommit = Flag(v, at);
      }
    }
  }

  // Reads one drive entry. The result starts from DriveConfig's defaults and takes only the keys
  // that are present.
  DriveConfig Drive(const json& e, const std::string& where) const {
    DriveConfig d;
    if (!e.is_object()) Fail(where, "expected an object");
    // The type is read before the keys are checked, because it chooses the allowed set; the loop
    // below has no branch for it.
    if (e.contains("type")) d.type = DriveType(e["type"], where + ".type");
    // Made once: a file may list many drives.
    static const std::set<std::string> kRootKeys = {"root", "type", "address"};
    static const std::set<std::string> kDriveKeys = {
        "root",           "type",       "address",       "vendor",
        "product",        "revision",   "vendor_info",   "flash_id",
        "tray",           "medium",     "locked",        "ready_after_polls",
        "unit_attention", "command_ms", "reset_seconds", "firmware_revision",
        "faults"};
    // Other roots are only names in the root list (and devices to ASPI).
    OnlyKeys(e, where, d.type != platform::kDriveCdrom ? kRootKeys : kDriveKeys);
    for (const auto& [key, v] : e.items()) {
      std::string at = where + "." + key;
      if (key == "root") {
        d.root = Text(v, at);
        // A root has up to three characters, as in "E:\\"; a root of under two characters is kept
        // but gets no duplicate check in Bus.
        if (d.root.size() > 3) Fail(at, "a root has at most three characters, such as \"E:\\\\\"");
      } else if (key == "address") {
        d.address = Address(v, at);
      } else if (key == "vendor") {
        d.vendor = Text(v, at);
      } else if (key == "product") {
        d.product = Text(v, at);
      } else if (key == "revision") {
        d.revision = Text(v, at);
      } else if (key == "vendor_info") {
        d.vendorInfo = Text(v, at);
      } else if (key == "flash_id") {
        auto id = HexBytes(v, at);
        // Exactly four bytes are copied into the fixed flashId array.
        if (id.size() != 4) Fail(at, "expected four hexadecimal bytes such as \"BF D8 00 05\"");
        std::copy(id.begin(), id.end(), d.flashId.begin());
      } else if (key == "tray") {
        std::string t = Text(v, at);
        if (t != "open" && t != "closed") Fail(at, "expected \"open\" or \"closed\"");
        // Only "open" and "closed" are accepted; the flag is true for "open".
        d.trayOpen = t == "open";
      } else if (key == "medium") {
        d.medium = Flag(v, at);
      } else if (key == "locked") {
        d.locked = Flag(v, at);
      } else if (key == "ready_after_polls") {
        // The lower bound here is -1, whereas every other count starts at 0.
        d.readyAfterPolls = static_cast<int>(Integer(v, at, -1, 1 << 30));
      } else if (key == "unit_attention") {
        d.unitAttention = Flag(v, at);
      } else if (key == "command_ms") {
        d.commandMs = Duration(v, at, 1e-3);
      } else if (key == "reset_seconds") {
        d.resetSeconds = Duration(v, at, 1);
      } else if (key == "firmware_revision") {
        d.firmware.revision = Text(v, at);
      } else if (key == "faults") {
        Faults(v, at, d);
      }
    }
    // Done after the loop, so the order of keys in the file does not matter: a cdrom with revision
    // "B100" and no firmware_revision gets firmware revision "B100".
    if (d.type == platform::kDriveCdrom && d.firmware.revision.empty())
      d.firmware.revision = d.revision;
    return d;
  }

  // {"source": "battery", "percent": 20}: what powers the machine.
  platform::PowerStatus Power(const json& p) const {
    OnlyKeys(p, "power", {"source", "percent"});
    platform::PowerStatus power;
    // An absent source reads as "mains".
    const std::string source = p.contains("source") ? Text(p["source"], "power.source") : "mains";
    bool known = false;
    // The text is compared with the platform's name for each of the four sources; if none matches,
    // it fails below.
    for (platform::PowerSource s :
         {platform::PowerSource::kNoBattery, platform::PowerSource::kMains,
          platform::PowerSource::kBattery, platform::PowerSource::kUnknown})
      if (source == platform::PowerSourceName(s)) {
        power.source = s;
        known = true;
      }
    if (!known)
      Fail("power.source", "expected \"mains\", \"battery\", \"unknown\" or \"no-battery\"");
    if (p.contains("percent")) {
      // The percent is checked after the source is known, whichever key comes first in the object.
      if (power.source == platform::PowerSource::kNoBattery)
        Fail("power.percent", "a machine without a battery has no charge");
      // Without a percent key, the battery level keeps PowerStatus's default.
      power.batteryPercent = static_cast<int>(Integer(p["percent"], "power.percent", 0, 100));
    }
    return power;
  }

  BusConfig Bus(const json& doc) const {
    // This also fails when the document is not an object.
    OnlyKeys(doc, "top level", {"drives", "aspi", "power"});
    BusConfig bus;
    // The drives key is required; an empty list is accepted.
    if (!doc.contains("drives") || !doc["drives"].is_array()) Fail("drives", "expected a list");
    const json& list = doc["drives"];
    bus.drives.reserve(list.size());
    // Each root with the first drive at it: found by lookup, not by
    // comparing every pair, so that a long list reads in proportion.
    std::map<std::string, std::size_t> roots;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string where = "drives[" + std::to_string(i) + "]";
      // Each drive is read in full, with its own checks, before its root is compared.
      bus.drives.push_back(Drive(list[i], where));
      // A second drive at a root would be unreachable, and the scan would
      // list the first one twice.
      const std::optional<std::string> key = RootKey(bus.drives[i].root);
      if (!key) continue;
      // try_emplace keeps the first index. So with drives[0] at "E:\\" and drives[2] at "e:", the
      // error at drives[2].root names drives[0].
      const auto [first, added] = roots.try_emplace(*key, i);
      if (!added)
        Fail(where + ".root", "\"" + bus.drives[i].root + "\" is already the root of drives[" +
                                  std::to_string(first->second) + "]");
    }
    // Each aspi field is optional and ranges from 0 to 255; an absent field keeps BusConfig's
    // default.
    if (doc.contains("aspi")) {
      const json& a = doc["aspi"];
      OnlyKeys(a, "aspi", {"support_status", "adapters", "failing_adapter"});
      if (a.contains("support_status"))
        bus.aspi.supportStatus =
            static_cast<std::uint8_t>(Integer(a["support_status"], "aspi.support_status", 0, 255));
      if (a.contains("adapters"))
        bus.aspi.adapters = static_cast<int>(Integer(a["adapters"], "aspi.adapters", 0, 255));
      if (a.contains("failing_adapter"))
        bus.aspi.failingAdapter =
            static_cast<int>(Integer(a["failing_adapter"], "aspi.failing_adapter", 0, 255));
    }
    if (doc.contains("power")) bus.power = Power(doc["power"]);
    return bus;
  }
};

}  // namespace

BusConfig ParseDrivesJson(const std::string& text, const std::string& origin) {
  // The origin prefixes every error. ParseJsonDocument rejects syntax errors, duplicate keys and
  // deep nesting before Bus reads any value.
  return Reader(origin).Bus(*ParseJsonDocument<DrivesFileError>(text, origin));
}

BusConfig ReadDrivesFile(const std::string& path) {
  // The path itself is the origin, so errors name the file; a missing or non-regular file fails
  // before any parsing.
  return ParseDrivesJson(ReadJsonFileText<DrivesFileError>(path), path);
}

}  // namespace tarvo::sim
