/*
 * Builds what --list reports. ListDrives describes the package from a copy of the carried block,
 * then reads the device object's open error and drive count. The package's constraint rules run
 * over the drive records only when the package is usable. Each record is then described from the
 * fields those rules left in it. DescribePackage loads the images into the copy, where they may be
 * restored, which is why it takes a non-const block. ListingStatus then maps the finished listing
 * to an exit status.
 */
#include "workflow/DriveListing.h"

#include <cstring>
#include <memory>
#include <new>

#include "device/AtapiDevice.h"
#include "device/ProfileBlob.h"
#include "package/ConstraintCheck.h"
#include "package/LoadImages.h"
#include "package/PackageCheck.h"
#include "package/PackageSettings.h"
#include "package/Sha256.h"
#include "platform/DeviceIo.h"
#include "records/DriveRecordText.h"
#include "workflow/UpdateTargets.h"

namespace tarvo {

namespace {

ListedPackage DescribePackage(PackageBlock& block) {
  ListedPackage p;
  p.title = block.WindowTitle();
  p.model = block.ModelText();
  p.date = block.Text(kDateOffset, kDateWidth);
  p.toolVersion = block.Text(kToolVersionOffset, kToolVersionWidth);
  // This comes from a build-time constant, not from the package.
  p.flashProfiles = kProfileBlobIsPlaceholder ? "placeholder" : "vendor";
  const PackageSettings settings = ReadSettings(block);
  p.settings = {{"VISUAL_STYLE", settings.VISUAL_STYLE}, {"LANGUAGE", settings.LANGUAGE},
                {"N2OMESSAGE", settings.N2OMESSAGE},     {"CHKDISC", settings.CHKDISC},
                {"BOOTCODE", settings.BOOTCODE},         {"REBOOT", settings.REBOOT},
                {"AUTOMODE", settings.AUTOMODE},         {"CLOSEAP", settings.CLOSEAP},
                {"WARNING", settings.WARNING},           {"NBWARNING", settings.NBWARNING},
                {"HOW_MANY_BIN", settings.HOW_MANY_BIN}};
  const ImageLoadResult load = LoadImages(block, settings);
  p.usable = load.Usable();
  p.damaged = load.Damaged();
  // An empty package is reported as carrying no firmware ahead of any description of damage.
  p.problem = load.Empty() ? "the package carries no firmware" : DescribeDamage(load);
  // When the image table cannot be read, the package is listed with no images at all.
  if (!load.check.Ok()) return p;  // the image table cannot be read
  for (int n = 1; n <= load.images; ++n) {
    ListedImage image;
    image.number = n;
    image.newRevision = block.NewFw(n);
    image.size = block.BinSize(n);
    // Only restored images are hashed. Otherwise sha256 stays empty, which the JSON output writes
    // as null.
    if (load.restored)
      image.sha256 = Sha256Hex(block.ImageArea() + block.BinStart(n),
                               static_cast<std::size_t>(block.BinSize(n)));
    // Images are numbered from 1, while the digest states are kept from 0.
    image.digest = DigestStateName(load.digest[n - 1]);
    p.images.push_back(image);
  }
  return p;
}

// Any scan state other than the three named ones, including an unknown value, reads as "not
// opened".
const char* StateName(std::uint8_t state) {
  switch (state) {
    case kScanAnswered:
      return "answered";
    case kScanSilent:
      return "silent";
    case kScanNotReady:
      return "not ready";
    default:
      return "not opened";
  }
}

// kNone maps to the empty string, the reason an allowed drive carries.
const char* RefusalText(ConstraintRefusal refusal) {
  switch (refusal) {
    case ConstraintRefusal::kNotIdentified:
      return kNotIdentifiedText;
    case ConstraintRefusal::kAnotherModel:
      return "another model";
    case ConstraintRefusal::kRevisionOutside:
      return "revision not accepted by the rules";
    case ConstraintRefusal::kCollationDisagrees:
      return "locale order differs from plain character order";
    case ConstraintRefusal::kNone:
      break;
  }
  return "";
}

ListedDrive DescribeDrive(const DriveRecord& r, const PackageBlock& block,
                          const PackageSettings& settings, bool packageUsable) {
  ListedDrive d;
  // Only the DriveIdentity base part of the listed drive is assigned here; the other fields are
  // filled below.
  static_cast<DriveIdentity&>(d) = ReadDriveIdentity(r);
  d.revision = FieldText(r.revision);
  std::memcpy(d.flashId, r.flashId, sizeof d.flashId);
  d.state = StateName(r.scanState);
  // matched and imageIndex are read as CheckFirmwareConstraints left them.
  d.allowed = r.matched != 0;
  if (d.allowed) {
    // imageIndex counts from 0, while the listing counts from 1: an imageIndex of 0 is listed as
    // image 1.
    d.image = r.imageIndex + 1;
    d.newRevision = block.NewFw(d.image);
    d.alreadyCurrent = AlreadyHasNewRevision(r, block);
  } else if (!packageUsable) {
    d.reason = "package not usable";
  } else {
    d.reason = NotAcceptedReason(r, block, settings);
  }
  return d;
}

}  // namespace

// The drive is judged again through JudgeDrive to find which rule refused it.
std::string NotAcceptedReason(const DriveRecord& r, const PackageBlock& block,
                              const PackageSettings& settings) {
  return RefusalText(JudgeDrive(block, settings, r).refusal);
}

DriveListing ListDrives(const PackageBlock& carried) {
  DriveListing listing;
  // The images are restored in a copy: the carried block keeps its stored
  // form for whatever runs after.
  std::vector<std::uint8_t> copy(carried.Data(), carried.Data() + kPackageBlockSize);
  PackageBlock block(copy.data());
  listing.package = DescribePackage(block);

  const PackageSettings settings = ReadSettings(block);
  auto master = std::make_unique<AtapiDevice>();
  // This is read right after the device object is built, before any drive is described.
  listing.accessDenied = master->lastOpenError == platform::kErrorAccessDenied;
  const int count = master->DriveCount();
  // A damaged package decides nothing: every drive is listed as not allowed.
  if (listing.package.usable) CheckFirmwareConstraints(block, settings, master->drives, count);
  for (int i = 0; i < count; ++i)
    if (const DriveRecord* r = master->DriveAt(i))
      listing.drives.push_back(DescribeDrive(*r, block, settings, listing.package.usable));
  return listing;
}

// The checks run in order of precedence: missing rights come before a damaged package. A package
// that is merely empty still gives kOk.
ExitStatus ListingStatus(const DriveListing& listing) {
  if (listing.accessDenied) return ExitStatus::kAccessDenied;
  if (listing.package.damaged) return ExitStatus::kNoPackage;
  return ExitStatus::kOk;
}

ListedPackage DescribeCarriedPackage(const PackageBlock& carried) {
  // This is the same copy-then-describe step as in ListDrives, but without a drive scan.
  std::vector<std::uint8_t> copy(carried.Data(), carried.Data() + kPackageBlockSize);
  PackageBlock block(copy.data());
  return DescribePackage(block);
}

}  // namespace tarvo
