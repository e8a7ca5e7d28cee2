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
#include "platform/DriveRootName.h"

namespace tarvo {

namespace {

template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

ListedPackage DescribePackage(PackageBlock& block) {
  ListedPackage p;
  p.title = block.WindowTitle();
  p.model = block.ModelText();
  p.date = block.Text(kDateOffset, kDateWidth);
  p.toolVersion = block.Text(kToolVersionOffset, kToolVersionWidth);
  p.flashProfiles = kProfileBlobIsPlaceholder ? "placeholder" : "vendor";
  const PackageSettings settings = ReadSettings(block);
  const ImageLoadResult load = LoadImages(block, settings);
  p.usable = load.Usable();
  p.damaged = load.Damaged();
  if (!load.check.Ok()) {
    p.problem = DescribePackageProblem(load.check);
    return p;  // the image table cannot be read
  }
  if (load.mismatch != 0) {
    p.problem =
        "image " + std::to_string(load.mismatch) + " differs from the image that was packed";
  } else if (load.Empty()) {
    p.problem = "the package carries no firmware";
  }
  for (int n = 1; n <= load.images; ++n) {
    ListedImage image;
    image.number = n;
    image.newRevision = block.NewFw(n);
    image.size = block.BinSize(n);
    if (load.restored)
      image.sha256 = Sha256Hex(block.ImageArea() + block.BinStart(n),
                               static_cast<std::size_t>(block.BinSize(n)));
    image.digest = DigestStateName(load.digest[n - 1]);
    p.images.push_back(image);
  }
  return p;
}

ListedDrive DescribeDrive(const DriveRecord& r, const PackageBlock& block) {
  ListedDrive d;
  d.device = platform::DriveDeviceName(r.rootPath);
  d.adapter = r.adapter;
  d.path = r.path;
  d.target = r.target;
  d.lun = r.lun;
  d.vendor = FieldText(r.vendor);
  d.product = FieldText(r.product);
  d.revision = FieldText(r.revision);
  std::memcpy(d.flashId, r.flashId, sizeof d.flashId);
  d.allowed = r.matched != 0;
  if (d.allowed) {
    d.image = r.imageIndex + 1;
    d.newRevision = block.NewFw(d.image);
    d.alreadyCurrent = r.alreadyCurrent != 0;
  }
  return d;
}

}  // namespace

DriveListing ListDrives(const PackageBlock& carried) {
  DriveListing listing;
  // The images are restored in a copy: the carried block keeps its stored
  // form for whatever runs after.
  std::vector<std::uint8_t> copy(carried.Data(), carried.Data() + kPackageBlockSize);
  PackageBlock block(copy.data());
  listing.package = DescribePackage(block);

  const PackageSettings settings = ReadSettings(block);
  auto master = std::make_unique<AtapiDevice>();
  listing.accessDenied = master->lastOpenError == platform::kErrorAccessDenied;
  const int count = master->DriveCount();
  // A damaged package decides nothing: every drive is listed as not allowed.
  if (listing.package.usable) CheckFirmwareConstraints(block, settings, master->drives, count);
  for (int i = 0; i < count; ++i)
    if (const DriveRecord* r = master->DriveAt(i))
      listing.drives.push_back(DescribeDrive(*r, block));
  return listing;
}

ExitStatus ListingStatus(const DriveListing& listing) {
  if (listing.accessDenied) return ExitStatus::kAccessDenied;
  if (listing.package.damaged) return ExitStatus::kNoPackage;
  return ExitStatus::kOk;
}

ListedPackage DescribeCarriedPackage(const PackageBlock& carried) {
  std::vector<std::uint8_t> copy(carried.Data(), carried.Data() + kPackageBlockSize);
  PackageBlock block(copy.data());
  return DescribePackage(block);
}

}  // namespace tarvo
