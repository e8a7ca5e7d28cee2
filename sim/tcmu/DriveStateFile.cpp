/*
 * Converts a drive's state between a running VirtualDrive or a DriveConfig and the JSON state
 * file. StateOf captures the state from a drive, and WriteDriveState serialises it to a sibling
 * ".new" file that is then renamed over the target. ReadDriveState parses the file back through
 * ParseState, which checks the hex flash against flash_bytes and firmware_sha256. ApplyDriveState
 * copies a read state into a DriveConfig before the drive is built. Bricked is recomputed from the
 * flash each time, so the file's "bricked" value is written for readers but never read back.
 */
#include "tcmu/DriveStateFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

#include "JsonFields.h"
#include "SimImage.h"
#include "VirtualDrive.h"
#include "package/Sha256.h"
#include "platform/Trace.h"

namespace tarvo::sim::tcmu {

namespace {

using json = nlohmann::json;

// Larger than any flash a simulated drive programs (its download buffer).
constexpr std::uint64_t kMaxFlashBytes = 16u << 20;

// Returns a digit's value in either letter case, or -1 for any other character; the flash decoder
// rejects -1.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Writes lower-case hex, two characters per byte with the high nibble first: {0x5A, 0x01} gives
// "5a01", and an empty vector gives an empty string.
std::string Hex(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(bytes.size() * 2, '0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    text[2 * i] = kDigits[bytes[i] >> 4];
    text[2 * i + 1] = kDigits[bytes[i] & 0x0F];
  }
  return text;
}

DriveState ParseState(const std::string& text, const std::string& path) {
  const JsonFields<DriveStateError> f(path);
  const json_check::StrictDocument parsed = ParseJsonDocument<DriveStateError>(text, path);
  const json& doc = *parsed;
  // Unknown keys are rejected. "bricked" is allowed so that files written by WriteDriveState load,
  // but its value is ignored.
  f.OnlyKeys(doc, "top level",
             {"revision", "firmware_revision", "firmware_sha256", "flash_bytes", "bricked", "tray",
              "medium", "locked", "flash"});
  for (const char* key : {"revision", "firmware_revision", "firmware_sha256", "flash"}) {
    if (!doc.contains(key)) f.Fail("top level", std::string("no \"") + key + "\"");
  }
  DriveState state;
  state.revision = f.Text(doc["revision"], "revision");
  state.firmwareRevision = f.Text(doc["firmware_revision"], "firmware_revision");
  if (doc.contains("tray")) {
    const std::string tray = f.Text(doc["tray"], "tray");
    if (tray != "open" && tray != "closed") f.Fail("tray", "expected \"open\" or \"closed\"");
    state.trayOpen = tray == "open";
  }
  if (doc.contains("medium")) state.medium = f.Flag(doc["medium"], "medium");
  if (doc.contains("locked")) state.locked = f.Flag(doc["locked"], "locked");

  const std::string hex = f.Text(doc["flash"], "flash");
  // The size check runs before resize, so an over-long string cannot cause a huge allocation:
  // 33554434 characters would be 16777217 bytes, one over the limit.
  if (hex.size() % 2 != 0 || hex.size() / 2 > kMaxFlashBytes) {
    f.Fail("flash", "not whole bytes, or more than 16 MiB");
  }
  state.flash.resize(hex.size() / 2);
  for (std::size_t i = 0; i < state.flash.size(); ++i) {
    const int high = HexDigit(hex[2 * i]);
    const int low = HexDigit(hex[2 * i + 1]);
    if (high < 0 || low < 0) f.Fail("flash", "not hexadecimal");
    // For example, "5a" gives high 5 and low 10, so the byte is 0x5A.
    state.flash[i] = static_cast<std::uint8_t>(high << 4 | low);
  }
  // flash_bytes and the digest are checked only after decoding, because both are compared against
  // the decoded flash; flash_bytes must be an unsigned integer equal to its byte count.
  if (doc.contains("flash_bytes")) {
    const json& n = doc["flash_bytes"];
    if (!n.is_number_unsigned() || n.get<std::uint64_t>() != state.flash.size()) {
      f.Fail("flash_bytes", "not the length of the flash");
    }
  }
  if (f.Text(doc["firmware_sha256"], "firmware_sha256") !=
      Sha256Hex(state.flash.data(), state.flash.size())) {
    f.Fail("firmware_sha256", "not the digest of the flash");
  }
  return state;
}

}  // namespace

DriveState StateOf(VirtualDrive& drive) {
  DriveState state;
  state.revision = drive.Revision();
  state.firmwareRevision = drive.Firmware().Revision();
  state.flash = drive.Firmware().Flash();
  state.trayOpen = drive.TrayOpen();
  state.medium = drive.MediumPresent();
  state.locked = drive.Locked();
  return state;
}

bool Bricked(const DriveState& state) {
  char revision[4];
  // The revision text is discarded; only whether SimImageRevision finds a runnable image matters.
  return !SimImageRevision(state.flash.data(), state.flash.size(), revision);
}

std::optional<DriveState> ReadDriveState(const std::string& path) {
  std::error_code ec;
  // A missing file is not an error, but a failure to check whether it exists throws rather than
  // being treated as absent.
  if (!std::filesystem::exists(path, ec)) {
    if (ec) throw DriveStateError(path + ": " + ec.message());
    return std::nullopt;
  }
  return ParseState(ReadJsonFileText<DriveStateError>(path), path);
}

void WriteDriveState(const std::string& path, const DriveState& state) {
  using platform::TraceLine;
  const std::string fresh = path + ".new";
  {
    // The stream is scoped so it is closed before the rename; trunc discards any .new file left by
    // an earlier stopped write.
    std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
    out << "{\"revision\": " << TraceLine::Quote(state.revision) << ",\n"
        << " \"firmware_revision\": " << TraceLine::Quote(state.firmwareRevision) << ",\n"
        << " \"firmware_sha256\": \"" << Sha256Hex(state.flash.data(), state.flash.size())
        << "\",\n"
        << " \"flash_bytes\": " << state.flash.size() << ",\n"
        << " \"bricked\": " << (Bricked(state) ? "true" : "false") << ",\n"
        << " \"tray\": \"" << (state.trayOpen ? "open" : "closed") << "\",\n"
        << " \"medium\": " << (state.medium ? "true" : "false") << ",\n"
        << " \"locked\": " << (state.locked ? "true" : "false") << ",\n"
        << " \"flash\": \"" << Hex(state.flash) << "\"}\n";
    // Flushing first makes buffered write failures set the stream state that is tested next.
    out.flush();
    if (!out) throw DriveStateError(fresh + ": cannot be written");
  }
  std::error_code ec;
  // rename replaces an existing path in one step, so readers see either the old file or the
  // complete new one.
  std::filesystem::rename(fresh, path, ec);
  if (ec) throw DriveStateError(path + ": cannot be replaced: " + ec.message());
}

void ApplyDriveState(const DriveState& state, DriveConfig* config) {
  config->revision = state.revision;
  config->firmware.revision = state.firmwareRevision;
  config->firmware.flash = state.flash;
  config->trayOpen = state.trayOpen;
  config->medium = state.medium;
  config->locked = state.locked;
  // Fields not kept in the state keep what the drives file gave. A flash with no runnable image
  // also sets faults.stopAnsweringAfter to 1, so the drive starts silent.
  if (Bricked(state)) config->faults.stopAnsweringAfter = 1;
}

}  // namespace tarvo::sim::tcmu
