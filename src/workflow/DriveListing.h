// What `tarvo --list` reports: the carried package and every CD/DVD drive the
// program finds, with the constraint rules' verdict on each. Gathering it
// sends only the discovery and identification commands of the drive scan.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "package/PackageBlock.h"
#include "package/PackageSettings.h"
#include "records/DriveRecord.h"
#include "workflow/DriveIdentity.h"
#include "workflow/ExitStatus.h"

namespace tarvo {

struct ListedImage {
  int number = 0;  // 1 to 4
  std::string newRevision;
  std::int32_t size = 0;
  std::string sha256;  // of the restored image; empty when it was not restored
  std::string digest;  // "matches", "mismatch", "absent", "not checked" (LoadImages.h)
};

struct ListedPackage {
  std::string title;
  std::string model;
  std::string date;
  std::string toolVersion;
  bool usable = false;        // it carries firmware and its image table is sound
  bool damaged = false;       // images outside the format, or not what was packed
  std::string problem;        // why not, when not usable
  std::string flashProfiles;  // "vendor" or "placeholder"
  // Every setting as the program reads it, under its name, in the order of
  // tarvo-pack inspect: VISUAL_STYLE, LANGUAGE, ..., HOW_MANY_BIN.
  std::vector<std::pair<std::string, int>> settings;
  std::vector<ListedImage> images;
};

struct ListedDrive : DriveIdentity {
  std::string revision;
  std::uint8_t flashId[4] = {};
  // How the scan's identification went: "answered", "silent" (no inquiry
  // answered), "not ready" (its unit attention never cleared) or "not
  // opened" (listed, but its device could not be opened to identify it).
  std::string state;
  bool allowed = false;
  int image = 0;  // 1 to 4 when allowed
  std::string newRevision;
  bool alreadyCurrent = false;
  // Why not allowed: "not identified", "another model", "revision not
  // accepted by the rules", "locale order differs from plain character
  // order", or "package not usable"; empty when allowed.
  std::string reason;
};

struct DriveListing {
  ListedPackage package;
  std::vector<ListedDrive> drives;  // in the order of the drive list
  bool accessDenied = false;        // a drive could not be opened for want of rights
};

// Reads the package from a copy of `block` (the carried block stays as it
// is), scans the drives through the platform's device backend and applies the
// package's rules to them.
DriveListing ListDrives(const PackageBlock& block);

// Why the package's rules do not accept a drive, in the listing's words:
// "not identified", "another model", "revision not accepted by the rules",
// "locale order differs from plain character order"; the records must have
// been judged, and the package must be usable.
std::string NotAcceptedReason(const DriveRecord& record, const PackageBlock& block,
                              const PackageSettings& settings);

// The carried package as the listing describes it, read from a copy of
// `block` (the carried block stays as it is).
ListedPackage DescribeCarriedPackage(const PackageBlock& block);

// kAccessDenied when rights were missing, else kNoPackage when the package is
// damaged, else kOk: also when there is no drive, or the program carries no
// firmware (the listing says so; it is what a program is before packing).
ExitStatus ListingStatus(const DriveListing& listing);

}  // namespace tarvo
