/*
 * Renders a DriveListing in two forms. FormatListingText writes lines for people: the package, its
 * images, then one padded line per drive followed by its state and verdict. FormatListingJson
 * writes one object through JsonWriter, reusing the shared program and package writers. Both take
 * the access hint and show it only when access was denied.
 */
#include "workflow/DriveListingReport.h"

#include <cstdio>

#include "platform/JsonWriter.h"
#include "records/DriveRecordText.h"
#include "workflow/MachineOutput.h"

namespace tarvo {

namespace {

// Four bytes give "XX XX XX XX", eleven characters plus the NUL, which fits in 16.
std::string FlashIdText(const std::uint8_t (&id)[4]) {
  char text[16];
  std::snprintf(text, sizeof text, "%02X %02X %02X %02X", id[0], id[1], id[2], id[3]);
  return text;
}

// For example: "allowed: image 2, new revision 1.05, already current". A refused drive with no
// reason reads just "not allowed".
std::string Verdict(const ListedDrive& d) {
  if (!d.allowed) return d.reason.empty() ? "not allowed" : "not allowed: " + d.reason;
  std::string v = "allowed: image " + std::to_string(d.image) + ", new revision " + d.newRevision;
  if (d.alreadyCurrent) v += ", already current";
  return v;
}

}  // namespace

std::string FormatListingText(const DriveListing& listing, std::string_view accessHint) {
  const ListedPackage& p = listing.package;
  std::string out;
  out += "Package: " + p.title + "\n";
  out += "  model " + p.model + ", date " + p.date + ", packed with " + p.toolVersion + "\n";
  out += "  flash-profile data: " + p.flashProfiles + "\n";
  if (!p.usable) out += "  not usable: " + p.problem + "\n";
  for (const ListedImage& i : p.images) {
    out += "  image " + std::to_string(i.number) + ": new revision " + i.newRevision + ", " +
           std::to_string(i.size) + " bytes, SHA-256 " + (i.sha256.empty() ? "-" : i.sha256) +
           ", digest " + i.digest + "\n";
  }
  // No drive to show for want of rights is not "no drive".
  if (listing.accessDenied && listing.drives.empty()) {
    // This returns early, so no drive count is printed when rights were missing and nothing was
    // found.
    out += "Drives: could not be read, access denied: " + std::string(accessHint) + "\n";
    return out;
  }
  out += "Drives: " + std::to_string(listing.drives.size()) + "\n";
  for (const ListedDrive& d : listing.drives) {
    // The fixed widths line up the columns. snprintf cuts off anything beyond 160 bytes, and the
    // state and verdict are appended after it.
    char line[160];
    std::snprintf(line, sizeof line, "  %-9s %-9s %-8s %-16s %-4s  flash %s  ",
                  d.device.empty() ? "-" : d.device.c_str(),
                  ScsiAddressText(d.adapter, d.path, d.target, d.lun).c_str(), d.vendor.c_str(),
                  d.product.c_str(), d.revision.c_str(), FlashIdText(d.flashId).c_str());
    out += line + d.state + ", " + Verdict(d) + "\n";
  }
  // The hint is also given when some drives could still be listed.
  if (listing.accessDenied) out += "Access denied: " + std::string(accessHint) + "\n";
  return out;
}

std::string FormatListingJson(const DriveListing& listing, std::string_view accessHint) {
  platform::JsonWriter w;
  w.BeginObject();
  w.Field("format_version", platform::kJsonFormatVersion);
  WriteProgram(w);
  w.Key("package");
  WritePackage(w, listing.package);
  w.Key("drives").BeginArray();
  for (const ListedDrive& d : listing.drives) {
    w.BeginObject();
    w.Key("device").StringOrNull(d.device);
    w.Key("scsi_address");
    WriteScsiAddress(w, d.adapter, d.path, d.target, d.lun);
    w.Field("vendor", d.vendor);
    w.Field("product", d.product);
    w.Field("revision", d.revision);
    w.Field("flash_id", FlashIdText(d.flashId));
    w.Field("state", d.state);
    w.Field("allowed", d.allowed);
    w.Key("image");
    // image and new_revision are null for a refused drive, so image 0 and the empty revision never
    // reach the output.
    if (d.allowed) {
      w.Int(d.image);
    } else {
      w.Null();
    }
    w.Key("new_revision");
    if (d.allowed) {
      w.String(d.newRevision);
    } else {
      w.Null();
    }
    w.Field("already_current", d.alreadyCurrent);
    w.Key("reason").StringOrNull(d.reason);
    w.EndObject();
  }
  w.EndArray();
  // access_denied holds the hint text, or null when rights were not missing.
  w.Key("access_denied");
  if (listing.accessDenied) {
    w.String(accessHint);
  } else {
    w.Null();
  }
  w.EndObject();
  return w.Take();
}

}  // namespace tarvo
