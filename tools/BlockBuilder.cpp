/*
 * Turns a package description into a complete package block. The shipped contents are written
 * first, then each given text field and setting overwrites its place, so anything not given keeps
 * its shipped value. When images are given, PlaceImages reads and checks them all before PutImages
 * writes the image table, every slot's rules and the stored images, and RecordDigests runs last
 * over the finished header. The block is then read back through PackageBlock and CheckPackage, and
 * any problem throws PackError, so a caller never receives an unusable block.
 */
#include "BlockBuilder.h"

#include <cstring>
#include <string>

#include "FileAccess.h"
#include "PackError.h"
#include "package/ImageCodec.h"
#include "package/ImageDigest.h"
#include "package/PackageCheck.h"
#include "package/PackageSettings.h"
#include "package/Sha256.h"
#include "package/ShippedPackage.h"

namespace tarvo::pack {

namespace {

// The verified download sends whole 2 KB blocks only.
constexpr std::size_t kDownloadBlock = 2048;

// Clears the whole field first, so a text shorter than the width is followed by zero bytes.
void PutText(std::uint8_t* block, std::size_t offset, std::size_t width, const std::string& text) {
  std::memset(block + offset, 0, width);
  std::memcpy(block + offset, text.data(), text.size());
}

// Clears the whole rule record before writing its four text fields, so any part the fields do not
// cover stays zero.
void PutRule(std::uint8_t* block, int group, int rule, const RuleDescription& r) {
  const std::size_t at = RuleOffset(group, rule);
  std::memset(block + at, 0, kRuleSize);
  PutText(block, at + kRuleRevisionLow.offset, kRuleRevisionLow.width, r.low);
  PutText(block, at + kRuleRevisionHigh.offset, kRuleRevisionHigh.width, r.high);
  PutText(block, at + kRuleVendor.offset, kRuleVendor.width, r.vendor);
  PutText(block, at + kRuleProduct.offset, kRuleProduct.width, r.product);
}

// Label for error messages, e.g. index 2 of "fw.bin" gives "images[2] (fw.bin)".
std::string Name(std::size_t index, const ImageDescription& image) {
  return "images[" + std::to_string(index) + "] (" + image.file.filename().string() + ")";
}

struct Placed {
  std::vector<std::uint8_t> bytes;
  std::int64_t start;
};

// An image without a start follows the end of the one before it; e.g. a first image of 65536 bytes
// with no start lands at 0, and a second one with no start at 65536. All images are checked before
// anything is written into the block.
std::vector<Placed> PlaceImages(const std::vector<ImageDescription>& images) {
  std::vector<Placed> placed;
  std::int64_t next = 0;  // images follow one another unless a start is given
  for (std::size_t i = 0; i < images.size(); ++i) {
    const ImageDescription& image = images[i];
    Placed p{ReadWholeFile(image.file), image.start.value_or(next)};
    const auto size = static_cast<std::int64_t>(p.bytes.size());
    const auto area = static_cast<std::int64_t>(kImageAreaSize);
    // Compared before adding, so that no sum can overflow.
    const bool inside = p.start >= 0 && p.start <= area && size <= area - p.start;
    const std::int64_t end = inside ? p.start + size : area + 1;
    if (p.bytes.size() < kMinImageSize) {
      throw PackError(Name(i, image) + ": " + std::to_string(size) + " bytes is shorter than " +
                      std::to_string(kMinImageSize) + " bytes");
    }
    if (p.bytes.size() % kDownloadBlock != 0) {
      throw PackError(Name(i, image) + ": size " + std::to_string(size) +
                      " is not a multiple of 2048 bytes");
    }
    if (!inside) {
      throw PackError(Name(i, image) + ": start " + std::to_string(p.start) + " and size " +
                      std::to_string(size) + " leave the 2 MiB image area");
    }
    for (std::size_t k = 0; k < placed.size(); ++k) {
      const std::int64_t otherEnd =
          placed[k].start + static_cast<std::int64_t>(placed[k].bytes.size());
      // Half-open ranges overlap when each starts before the other ends: an earlier image at 0 to
      // 4096 and a new one at 2048 to 6144 give 2048 < 4096 and 0 < 6144.
      if (p.start < otherEnd && placed[k].start < end) {
        throw PackError(Name(i, image) + ": bytes " + std::to_string(p.start) + " to " +
                        std::to_string(end - 1) + " overlap " + Name(k, images[k]));
      }
    }
    // Even after an explicit start, the next image without one follows this image.
    next = end;
    placed.push_back(std::move(p));
  }
  return placed;
}

// Stores the images and fills the image table; returns the digest of each
// image, for its record.
std::vector<Sha256Digest> PutImages(std::uint8_t* block,
                                    const std::vector<ImageDescription>& images) {
  // Placement runs first so a refused image throws before the block is touched.
  const std::vector<Placed> placed = PlaceImages(images);
  std::vector<Sha256Digest> digests;
  // The image count is one ASCII digit, e.g. two images store '2'.
  block[kHowManyBinEntry.ValueOffset()] = static_cast<std::uint8_t>('0' + images.size());
  // Zeroes the head slots and an image area's length of bytes from the first slot, so unused slots
  // and gaps between images hold zeros.
  std::memset(block + kHeadSlotsOffset, 0, kMaxImages * kHeadSlotSize + kImageAreaSize);
  // Every slot is written: used ones from their image, the rest with zero start and size,
  // kAbsentRevision and placeholder rules.
  for (int n = 1; n <= kMaxImages; ++n) {
    const bool used = static_cast<std::size_t>(n) <= images.size();
    const Placed* p = used ? &placed[n - 1] : nullptr;
    WriteTenDigits(block + BinStartDigitsOffset(n),
                   used ? static_cast<std::uint32_t>(p->start) : 0);
    WriteTenDigits(block + BinSizeDigitsOffset(n),
                   used ? static_cast<std::uint32_t>(p->bytes.size()) : 0);
    const std::string& newFw = used ? images[n - 1].newFw : std::string(kAbsentRevision);
    std::memcpy(block + NewFwValueOffset(n), newFw.data(), kNewFwValueWidth);
    const std::size_t rules = used ? images[n - 1].rules.size() : 0;
    // An image with fewer rules than kRulesPerGroup gets placeholder rules in the remaining
    // places.
    for (int k = 1; k <= kRulesPerGroup; ++k) {
      if (static_cast<std::size_t>(k) <= rules) {
        PutRule(block, n, k, images[n - 1].rules[k - 1]);
      } else {
        WritePlaceholderRule(block, n, k);
      }
    }
    if (used) {
      std::uint8_t* stored = block + kImageAreaOffset + static_cast<std::size_t>(p->start);
      StoreImage(p->bytes.data(), p->bytes.size(), stored, block + HeadSlotOffset(n));
      // The digest is of the bytes read from the file, not of what StoreImage wrote.
      digests.push_back(Sha256Of(p->bytes.data(), p->bytes.size()));
    }
  }
  return digests;
}

// The program compares each restored image, and the header fields that
// select and place the images, with these records. Written last, once every
// covered field holds its final value.
void RecordDigests(std::uint8_t* block, const std::vector<Sha256Digest>& digests) {
  const PackageBlock view(block);
  const Sha256Digest header = HeaderDigest(view);
  for (std::size_t i = 0; i < digests.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    // Each record is written at its image's start, read back from the start digits PutImages
    // wrote, together with the one header digest.
    WriteImageDigest(block + kImageAreaOffset + static_cast<std::size_t>(view.BinStart(n)),
                     {digests[i], header});
  }
}

}  // namespace

std::vector<std::uint8_t> BuildBlock(const PackageDescription& d) {
  // A zero-filled buffer of exactly kPackageBlockSize bytes; WriteShippedPackage then lays down
  // the shipped contents.
  std::vector<std::uint8_t> bytes(kPackageBlockSize);
  std::uint8_t* block = bytes.data();
  WriteShippedPackage(block);
  const struct {
    const std::optional<std::string>& text;
    std::size_t offset;
    std::size_t width;
  } texts[] = {
      {d.programmer, kProgrammerTagOffset, kProgrammerTagWidth},
      {d.toolVersion, kToolVersionOffset, kToolVersionWidth},
      {d.phone, kPhoneOffset, kPhoneWidth},
      {d.title, kWindowTitleOffset, kWindowTitleWidth},
      {d.date, kDateOffset, kDateWidth},
      {d.reserved, kReservedTextOffset, kReservedTextWidth},
      {d.model, kModelTextOffset, kModelTextWidth},
  };
  for (const auto& t : texts) {
    if (t.text) PutText(block, t.offset, t.width, *t.text);
  }
  for (const SettingValue& s : d.settings) {
    // Each setting is one byte at its entry's value offset.
    block[s.entry->ValueOffset()] = static_cast<std::uint8_t>(s.value);
  }
  // Without images in the description, the shipped image table and images stay as they are.
  if (d.images) RecordDigests(block, PutImages(block, *d.images));

  // What was written must read back as a usable package.
  PackageBlock view(block);
  const PackageCheckResult check = CheckPackage(view, ReadSettings(view));
  // Throwing here means the caller writes no output for a block that would not read back as
  // usable.
  if (!check.Ok()) throw PackError("built package is unusable: " + DescribePackageProblem(check));
  return bytes;
}

}  // namespace tarvo::pack
