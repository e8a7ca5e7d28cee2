#include "workflow/DriveListingReport.h"

#include <cstdio>

#include "records/DriveRecordText.h"
#include "workflow/JsonText.h"

namespace tarvo {

namespace {

std::string FlashIdText(const std::uint8_t (&id)[4]) {
  char text[16];
  std::snprintf(text, sizeof text, "%02X %02X %02X %02X", id[0], id[1], id[2], id[3]);
  return text;
}

std::string JsonOrNull(const std::string& text) {
  return text.empty() ? "null" : JsonString(text);
}

const char* Bool(bool b) {
  return b ? "true" : "false";
}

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
    out += "Drives: could not be read, access denied: " + std::string(accessHint) + "\n";
    return out;
  }
  out += "Drives: " + std::to_string(listing.drives.size()) + "\n";
  for (const ListedDrive& d : listing.drives) {
    char line[160];
    std::snprintf(line, sizeof line, "  %-9s %-9s %-8s %-16s %-4s  flash %s  ",
                  d.device.empty() ? "-" : d.device.c_str(),
                  ScsiAddressText(d.adapter, d.path, d.target, d.lun).c_str(), d.vendor.c_str(),
                  d.product.c_str(), d.revision.c_str(), FlashIdText(d.flashId).c_str());
    out += line + d.state + ", " + Verdict(d) + "\n";
  }
  if (listing.accessDenied) out += "Access denied: " + std::string(accessHint) + "\n";
  return out;
}

std::string FormatListingJson(const DriveListing& listing, std::string_view accessHint) {
  const ListedPackage& p = listing.package;
  std::string out = "{\n  \"package\": {\n";
  out += "    \"title\": " + JsonString(p.title) + ",\n";
  out += "    \"model\": " + JsonString(p.model) + ",\n";
  out += "    \"date\": " + JsonString(p.date) + ",\n";
  out += "    \"tool_version\": " + JsonString(p.toolVersion) + ",\n";
  out += "    \"usable\": " + std::string(Bool(p.usable)) + ",\n";
  out += "    \"problem\": " + JsonOrNull(p.problem) + ",\n";
  out += "    \"flash_profiles\": " + JsonString(p.flashProfiles) + ",\n";
  out += "    \"images\": [";
  for (std::size_t k = 0; k < p.images.size(); ++k) {
    const ListedImage& i = p.images[k];
    out += k == 0 ? "\n" : ",\n";
    out += "      {\"number\": " + std::to_string(i.number) +
           ", \"new_revision\": " + JsonString(i.newRevision) +
           ", \"size\": " + std::to_string(i.size) + ", \"sha256\": " + JsonOrNull(i.sha256) +
           ", \"digest\": " + JsonString(i.digest) + "}";
  }
  out += p.images.empty() ? "]\n  },\n" : "\n    ]\n  },\n";
  out += "  \"drives\": [";
  for (std::size_t k = 0; k < listing.drives.size(); ++k) {
    const ListedDrive& d = listing.drives[k];
    out += k == 0 ? "\n" : ",\n";
    out += "    {\"device\": " + JsonOrNull(d.device) +
           ", \"scsi_address\": {\"adapter\": " + std::to_string(d.adapter) +
           ", \"path\": " + std::to_string(d.path) + ", \"target\": " + std::to_string(d.target) +
           ", \"lun\": " + std::to_string(d.lun) + "},\n     \"vendor\": " + JsonString(d.vendor) +
           ", \"product\": " + JsonString(d.product) + ", \"revision\": " + JsonString(d.revision) +
           ", \"flash_id\": " + JsonString(FlashIdText(d.flashId)) +
           ", \"state\": " + JsonString(d.state) + ",\n     \"allowed\": " + Bool(d.allowed) +
           ", \"image\": " + (d.allowed ? std::to_string(d.image) : "null") +
           ", \"new_revision\": " + (d.allowed ? JsonString(d.newRevision) : "null") +
           ", \"already_current\": " + Bool(d.alreadyCurrent) +
           ", \"reason\": " + JsonOrNull(d.reason) + "}";
  }
  out += listing.drives.empty() ? "],\n" : "\n  ],\n";
  out += "  \"access_denied\": " +
         (listing.accessDenied ? JsonString(std::string(accessHint)) : std::string("null")) +
         "\n}\n";
  return out;
}

}  // namespace tarvo
