/*
 * Chooses which drives `tarvo --update` writes, and prepares one DriveReport per drive for the
 * result. ChooseUpdateTargets first matches each --drive name against the records through
 * NamesDrive. It then walks the records in list order. Named drives the rules reject are refused,
 * drives already current are skipped, and the rest are marked in t.write. Names that match nothing
 * become refused entries at the end. A refusal of any kind clears every write, so no part of a
 * requested set is written.
 */
#include "workflow/UpdateTargets.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "package/Sha256.h"
#include "platform/DriveRootName.h"
#include "records/DriveRecordText.h"
#include "workflow/DriveListing.h"
#include "workflow/Parser.h"

namespace tarvo {

namespace {

bool SameLetters(std::string_view a, std::string_view b) {
  // Letters compare regardless of case, so "e:" names the drive "E:".
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

// "0-0-1-0" or "0:0:1:0" as four numbers.
bool ParseAddress(std::string_view text, int (&out)[4]) {
  int part = 0;
  std::size_t i = 0;
  while (part < 4) {
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    long value = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      value = value * 10 + (text[i++] - '0');
      // A number above 32767 rejects the whole name, which also keeps value from overflowing on
      // long digit runs.
      if (value > 32767) return false;
    }
    out[part++] = static_cast<int>(value);
    if (part == 4) break;
    if (i >= text.size() || (text[i] != '-' && text[i] != ':')) return false;
    ++i;
  }
  // Text left after the fourth number rejects the name: "0-0-1-0x" does not parse.
  return i == text.size();
}

}  // namespace

bool AlreadyHasNewRevision(const DriveRecord& r, const PackageBlock& block) {
  if (r.matched != 1) return false;
  if (r.alreadyCurrent == 1) return true;
  // imageIndex counts from 0, while NewFw takes images 1 to 4, hence the +1.
  return WithoutPadding(FieldText(r.revision)) ==
         WithoutPadding(std::string(block.NewFw(r.imageIndex + 1)));
}

bool NamesDrive(std::string_view name, const DriveRecord& r) {
  const std::string device = platform::DriveDeviceName(r.rootPath);
  if (!device.empty()) {
    if (name == device) return true;
    // A drive letter in either case, with or without its backslash.
    std::string_view letter = name;
    // "e:\" becomes "e:" before it is compared.
    if (letter.size() == 3 && letter[2] == '\\') letter.remove_suffix(1);
    if (device.size() == 2 && device[1] == ':' && SameLetters(letter, device)) return true;
  }
  // Any name is also tried as an SCSI address, so "0:0:1:0" names the drive at adapter 0, path 0,
  // target 1, lun 0.
  int address[4];
  return ParseAddress(name, address) && address[0] == r.adapter && address[1] == r.path &&
         address[2] == r.target && address[3] == r.lun;
}

DriveReport DescribeReportedDrive(const DriveRecord& r, const PackageBlock& block) {
  DriveReport d;
  static_cast<DriveIdentity&>(d) = ReadDriveIdentity(r);
  d.revisionBefore = FieldText(r.revision);
  if (r.matched == 1) {
    d.image = r.imageIndex + 1;
    d.newRevision = block.NewFw(d.image);
    const std::int32_t size = block.BinSize(d.image);
    d.imageSha256 = Sha256Hex(block.ImageArea() + block.BinStart(d.image),
                              static_cast<std::size_t>(size > 0 ? size : 0));
    // An image of exactly Parser::kVendorImageSize bytes takes the vendor-blocks path; any other
    // size is reported as verified.
    d.downloadPath = size == Parser::kVendorImageSize ? "vendor-blocks" : "verified";
  }
  return d;
}

UpdateTargets ChooseUpdateTargets(const DriveRecord* records, int count, const PackageBlock& block,
                                  const PackageSettings& settings, const UpdateRequest& request) {
  UpdateTargets t;
  // Records beyond kMaxDrives are never matched or reported.
  const int drives = std::min(count, kMaxDrives);
  std::vector<bool> named(static_cast<std::size_t>(drives), false);
  std::vector<std::string> notFound;
  for (const std::string& name : request.drives) {
    bool found = false;
    for (int i = 0; i < drives; ++i) {
      // The loop does not stop at the first match: one name may name several records, and each of
      // them is marked.
      if (NamesDrive(name, records[i])) {
        named[static_cast<std::size_t>(i)] = true;
        found = true;
      }
    }
    // An unknown name given twice yields a single refused entry.
    if (!found && std::find(notFound.begin(), notFound.end(), name) == notFound.end())
      notFound.push_back(name);
  }
  const bool all = request.drives.empty();
  for (int i = 0; i < drives; ++i) {
    const DriveRecord& r = records[i];
    const bool accepted = r.present == 1 && r.matched == 1;
    if (!all && !named[static_cast<std::size_t>(i)]) continue;
    // Without --drive, drives that are not accepted are left out of the report rather than
    // refused.
    if (all && !accepted) continue;
    DriveReport d = DescribeReportedDrive(r, block);
    d.index = i;
    if (!accepted) {
      d.outcome = DriveOutcome::kRefused;
      d.reason = NotAcceptedReason(r, block, settings);
      t.refused = true;
    } else if (AlreadyHasNewRevision(r, block) && !request.force) {
      d.outcome = DriveOutcome::kSkipped;
      d.reason = "already current";
    } else {
      // Failed until the completion sees the drive come back with the new
      // revision.
      d.outcome = DriveOutcome::kFailed;
      d.reason = "not started";
      t.write[static_cast<std::size_t>(i)] = true;
      ++t.count;
    }
    t.drives.push_back(std::move(d));
  }
  for (const std::string& name : notFound) {
    DriveReport d;
    d.device = name;
    d.outcome = DriveOutcome::kRefused;
    d.reason = "no such drive";
    t.drives.push_back(std::move(d));
    t.refused = true;
  }
  if (t.refused) {
    for (DriveReport& d : t.drives) {
      // Entries for names not found (index -1), and drives that were not chosen for writing, keep
      // their outcomes.
      if (d.index < 0 || !t.write[static_cast<std::size_t>(d.index)]) continue;
      d.outcome = DriveOutcome::kSkipped;
      d.reason = "not written: a named drive was refused";
    }
    t.write.fill(false);
    t.count = 0;
  }
  return t;
}

}  // namespace tarvo
