/*
 * Builds the system-log lines and the outcome notices for firmware downloads. DescribeUpdateJob
 * turns a drive record and a package image into an UpdateLogJob of plain texts. Fields renders
 * that job as key=value pairs, shared by the start line, the outcome line and the not-confirmed
 * line. DownloadResultText reads the device's last command block and status to name the step that
 * failed. Each outcome also replaces the notice for its drive, keyed by NoticeSubject. A download
 * that ended well first leaves kWrittenNotConfirmed, which NoteUpdateConfirmed or
 * LogUpdateNotConfirmed later overwrite.
 */
#include "workflow/UpdateLog.h"

#include <cstdio>
#include <cstring>

#include "device/AtapiDevice.h"
#include "package/Sha256.h"
#include "platform/DriveRootName.h"
#include "platform/OutcomeNotice.h"
#include "platform/SystemLog.h"
#include "records/DriveRecordText.h"
#include "workflow/UpdateConfirmation.h"

namespace tarvo {

namespace {

// A drive record's text without its padding blanks.
template <std::size_t N>
std::string Trimmed(const char (&field)[N]) {
  return WithoutPadding(FieldText(field));
}

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    // A double quote or backslash gets a backslash before it, so the text A"B is written as "A\"B"
    // and a reader can tell where the value ends.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Which drive a notice is about: a later notice about it replaces the
// earlier one.
std::string NoticeSubject(const UpdateLogJob& job) {
  // A drive with no device name is keyed by its SCSI address, e.g. "the drive at 1:0:0:0", so its
  // later notices still replace earlier ones.
  return job.device.empty() ? "the drive at " + job.address : job.device;
}

void SetNotice(const UpdateLogJob& job, const std::string& result) {
  platform::SetOutcomeNotice(NoticeSubject(job), DownloadOutcomeNotice(job, result));
}

std::string Fields(const UpdateLogJob& job) {
  return "device=" + (job.device.empty() ? std::string("-") : job.device) +
         " address=" + job.address + " vendor=" + Quoted(job.vendor) +
         " product=" + Quoted(job.product) + " revision=" + Quoted(job.revisionBefore) +
         " image_sha256=" + (job.imageSha256.empty() ? std::string("-") : job.imageSha256) +
         " new_revision=" + Quoted(job.newRevision);
}

std::uint32_t Be24(const std::uint8_t* p) {
  // Big-endian: the bytes 01 00 00 give 0x010000, which is 65536.
  return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
}

std::uint32_t Be32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | Be24(p + 1);
}

// The step of the download a command block belongs to.
std::string StepOf(const std::uint8_t (&cdb)[12]) {
  char text[96];
  switch (cdb[0]) {
    case 0x00:
      return "TEST UNIT READY";
    case 0x12:
      return "INQUIRY";
    case 0x1B:
      return "START STOP UNIT";
    case 0xDF:
      return "flash identification";
    case 0x3B:
      if (cdb[9] == 0x80 || cdb[9] == 0xA0) return "the commit (WRITE BUFFER)";
      // A WRITE BUFFER whose byte 9 is 0x7F, or whose 24-bit offset in bytes 3 to 5 is 0x80000, is
      // named as the profile upload and not as a block write.
      if (cdb[9] == 0x7F || Be24(cdb + 3) == 0x80000) return "the flash-profile upload";
      std::snprintf(text, sizeof text, "WRITE BUFFER of the block at offset %u", Be24(cdb + 3));
      return text;
    case 0x3C:
      std::snprintf(text, sizeof text, "READ BUFFER of the block at offset %u", Be24(cdb + 3));
      return text;
    case 0xF2:
      if (cdb[1] == 0x01) return "the vendor download start";
      if (cdb[1] == 0x04) return "the vendor download end";
      if (cdb[1] == 0x03) {
        std::snprintf(text, sizeof text, "the vendor block write at address %u", Be32(cdb + 2));
        return text;
      }
      break;
    default:
      break;
  }
  // Any other opcode, and an F2 command with another sub-code in byte 1, is named by its first two
  // bytes in hex, e.g. "command F2 02".
  std::snprintf(text, sizeof text, "command %02X %02X", cdb[0], cdb[1]);
  return text;
}

}  // namespace

UpdateLogJob DescribeUpdateJob(const DriveRecord& r, const PackageBlock& block, int image) {
  UpdateLogJob job;
  job.device = platform::DriveDeviceName(r.rootPath);
  job.address = ScsiAddressText(r.adapter, r.path, r.target, r.lun);
  job.vendor = Trimmed(r.vendor);
  job.product = Trimmed(r.product);
  job.revisionBefore = Trimmed(r.revision);
  // The hash covers BinSize(image) bytes, starting at BinStart(image) within the block's image
  // area.
  job.imageSha256 = Sha256Hex(block.ImageArea() + block.BinStart(image),
                              static_cast<std::size_t>(block.BinSize(image)));
  job.newRevision = block.NewFw(image);
  return job;
}

std::string DownloadStartLine(const UpdateLogJob& job) {
  return "firmware download started: " + Fields(job);
}

std::string DownloadOutcomeLine(const UpdateLogJob& job, const std::string& result) {
  return "firmware download ended: " + Fields(job) + " result=" + Quoted(result);
}

std::string DownloadResultText(const AtapiDevice& d, bool ok) {
  if (ok) return "success";
  const std::string step = StepOf(d.lastCdb);
  // A transport failure means no answer came, so there is no sense data to show.
  if (d.lastStatus == kStatusTransportFailure) return "drive silent at " + step;
  if (d.lastStatus == kStatusDriveError) {
    char sense[32];
    // Key 3, ASC 0x0C and ASCQ 0 give " (sense 3/0C/00)".
    std::snprintf(sense, sizeof sense, " (sense %X/%02X/%02X)", d.senseKey, d.asc, d.ascq);
    return "failed at " + step + sense;
  }
  // Every command went through: the block read back differed from the one
  // written.
  if (d.lastCdb[0] == 0x3C)
    return "failed at the read-back compare of the block at offset " +
           std::to_string(Be24(d.lastCdb + 3));
  // Reached when the status is neither failure kind and the last command is not READ BUFFER; the
  // text names that command as the one the failure followed.
  return "failed after " + step;
}

void LogUpdateNotConfirmed(const DriveRecord& after, const PackageBlock& block, int image,
                           const char* revisionBefore, bool answered) {
  UpdateLogJob job = DescribeUpdateJob(after, block, image);
  // DescribeUpdateJob read the revision from the record after the download. The revision saved
  // before it replaces that value, so the line shows the old revision beside the new.
  job.revisionBefore = revisionBefore;
  const std::string result = NotConfirmedResult(after, revisionBefore, job.newRevision, answered);
  platform::WriteSystemLog(
      platform::LogSeverity::kError,
      "firmware update not confirmed: " + Fields(job) + " result=" + Quoted(result));
  SetNotice(job, result);
}

void NoteUpdateConfirmed(const DriveRecord& after, const PackageBlock& block, int image,
                         const char* revisionBefore) {
  UpdateLogJob job = DescribeUpdateJob(after, block, image);
  job.revisionBefore = revisionBefore;
  // Only the notice changes; a confirmed update adds no line to the system log.
  SetNotice(job, "success, the drive reports " + Trimmed(after.revision));
}

void LogDownloadStart(const UpdateLogJob& job) {
  platform::WriteSystemLog(platform::LogSeverity::kInfo, DownloadStartLine(job));
}

std::string DownloadOutcomeNotice(const UpdateLogJob& job, const std::string& result) {
  return "Firmware update of " + NoticeSubject(job) + " (" + job.vendor + " " + job.product + ", " +
         job.revisionBefore + " to " + job.newRevision + "): " + result;
}

void LogDownloadOutcome(const UpdateLogJob& job, const std::string& result, bool ok) {
  platform::WriteSystemLog(ok ? platform::LogSeverity::kInfo : platform::LogSeverity::kError,
                           DownloadOutcomeLine(job, result));
  // A download the drive took is not an update until the drive, asked
  // afterwards, reports the new revision (NoteUpdateConfirmed).
  SetNotice(job, ok ? std::string(kWrittenNotConfirmed) : result);
}

}  // namespace tarvo
