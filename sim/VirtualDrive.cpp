/*
 * Simulates one optical drive answering CDBs. Execute numbers each command and sleeps its virtual
 * time with no lock held. Then, under mutex_, Respond applies the fault rules, any pending unit
 * attention and any post-reset busy time before dispatching the opcode to a handler or to the
 * DriveFirmware. Handlers build reply bytes in local arrays, and Reply copies them out. Execute
 * then turns a sense key into fixed sense data and records the command in the log and, when
 * tracing, in a cdb line.
 */
#include "VirtualDrive.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "platform/Clock.h"
#include "platform/Trace.h"

namespace tarvo::sim {

namespace {

constexpr std::uint8_t kOpTestUnitReady = 0x00;
constexpr std::uint8_t kOpRequestSense = 0x03;
constexpr std::uint8_t kOpInquiry = 0x12;
constexpr std::uint8_t kOpStartStop = 0x1B;
constexpr std::uint8_t kOpPreventAllow = 0x1E;
constexpr std::uint8_t kOpEventStatus = 0x4A;
constexpr std::uint8_t kOpFlashId = 0xDF;
constexpr std::uint8_t kOpWriteBuffer = 0x3B;
constexpr std::uint8_t kOpVendorDownload = 0xF2;

// Data going out is the only kind digested into the trace line.
constexpr std::uint8_t kDirOut = 0;

constexpr std::uint32_t kInquirySize = 96;
constexpr std::uint32_t kFlashIdSize = 128;

// The transport-failure flag means the drive does not answer at all; Execute then writes no sense
// data.
DriveReply NoAnswer() {
  DriveReply r;
  r.transportFailure = true;
  return r;
}

// Sense values the drive uses.
DriveReply BecomingReady() {
  // Each helper builds its reply with SenseReply from a sense key, an additional sense code and a
  // qualifier.
  return SenseReply(0x02, 0x04, 0x01);
}
DriveReply NoMediumTrayClosed() {
  return SenseReply(0x02, 0x3A, 0x01);
}
DriveReply NoMediumTrayOpen() {
  return SenseReply(0x02, 0x3A, 0x02);
}
DriveReply PowerOnReset() {
  return SenseReply(0x06, 0x29, 0x00);
}
DriveReply InvalidOpcode() {
  return SenseReply(0x05, 0x20, 0x00);
}
DriveReply InvalidField() {
  return SenseReply(0x05, 0x24, 0x00);
}
DriveReply RemovalPrevented() {
  return SenseReply(0x05, 0x53, 0x02);
}

// Copies a reply into the host's buffer, as far as the data phase and the
// allocation length allow.
DriveReply Reply(const std::uint8_t* reply, std::uint32_t size, std::uint32_t allocation,
                 std::uint8_t direction, std::uint8_t* data, std::uint32_t length) {
  DriveReply r;
  // Nothing is copied unless data comes in (direction 1) and a buffer exists. The reply still
  // succeeds, with zero transferred.
  if (direction != 1 || !data) return r;
  // A 96-byte inquiry with allocation 36 into a 255-byte buffer transfers 36.
  std::uint32_t n = std::min({size, allocation, length});
  std::copy(reply, reply + n, data);
  r.transferred = n;
  return r;
}

// Inquiry texts are blank-padded; an empty text stays all zero bytes.
void PutField(std::uint8_t* at, std::size_t width, const std::string& text, char pad) {
  if (text.empty()) return;
  // A non-empty text is padded to the full width and cut at it: "ABCD" in an 8-byte field becomes
  // four letters and four pad bytes.
  std::fill(at, at + width, static_cast<std::uint8_t>(pad));
  std::copy_n(text.begin(), std::min(width, text.size()), at);
}

std::string DriveName(const DriveConfig& config, const std::array<int, 4>& a) {
  // "E:\" names the drive "E:". Without such a root the address {1,0,2,0} gives "1:0:2:0".
  if (config.root.size() >= 2) return config.root.substr(0, 2);
  char name[48];
  std::snprintf(name, sizeof name, "%d:%d:%d:%d", a[0], a[1], a[2], a[3]);
  return name;
}

FirmwareConfig FirmwareOf(const DriveConfig& config) {
  FirmwareConfig f = config.firmware;
  // A firmware without its own revision starts with the drive's. Its flash id is overwritten from
  // the drive's in every case.
  if (f.revision.empty()) f.revision = config.revision;
  std::copy(config.flashId.begin(), config.flashId.end(), f.flashId);  // the chip is the chip
  return f;
}

bool Contains(const std::vector<std::uint8_t>& opcodes, std::uint8_t op) {
  return std::find(opcodes.begin(), opcodes.end(), op) != opcodes.end();
}

}  // namespace

// Members initialize in declaration order, so name_ and firmware_ read config_ after it has been
// moved in. The changing state starts from the configuration.
VirtualDrive::VirtualDrive(DriveConfig config, std::array<int, 4> address, CommandLog* log)
    : config_(std::move(config)),
      address_(address),
      name_(DriveName(config_, address_)),
      log_(log),
      firmware_(FirmwareOf(config_)),
      revision_(config_.revision),
      trayOpen_(config_.trayOpen),
      medium_(config_.medium),
      locked_(config_.locked),
      unitAttention_(config_.unitAttention),
      becomingReadyPolls_(config_.readyAfterPolls),
      inquiryFailuresLeft_(config_.faults.inquiryFailures) {}

std::int64_t VirtualDrive::CommandNs(std::uint8_t opcode) const {
  // With commandMs 2 and a 5-second slow fault listing INQUIRY, INQUIRY takes 5,002,000,000 ns and
  // other commands 2,000,000. If the list is empty, every opcode is slowed.
  auto ns = static_cast<std::int64_t>(config_.commandMs * 1e6);
  const DriveFaults& f = config_.faults;
  if (f.slowCommandSeconds > 0 &&
      (f.slowCommandOpcodes.empty() || Contains(f.slowCommandOpcodes, opcode)))
    ns += static_cast<std::int64_t>(f.slowCommandSeconds * 1e9);
  return ns;
}

DriveReply VirtualDrive::Execute(const std::uint8_t cdb[12], std::uint8_t direction,
                                 std::uint8_t* data, std::uint32_t length,
                                 std::uint8_t (&sense)[kFixedSenseSize]) {
  CommandRecord record;
  record.drive = name_;
  std::copy(cdb, cdb + 12, record.cdb.begin());
  record.direction = direction;
  record.length = length;
  // Taking startNs before the sleep makes the recorded span include the command's virtual time.
  record.startNs = platform::NowNs();
  // Stamped with the arrival time; made only when a trace is kept, so that a
  // command costs no allocation otherwise.
  std::optional<platform::TraceLine> line;
  if (platform::TraceEnabled()) line.emplace("cdb");

  int sequence;
  {
    std::lock_guard<std::mutex> lk(mutex_);
    // The sequence is the 1-based arrival count and feeds the stopAnsweringAfter fault.
    sequence = ++commands_;
  }
  // The drive works first and answers at the end; no lock is held meanwhile,
  // so other threads run on under virtual time.
  platform::SleepNs(CommandNs(cdb[0]));

  std::fill(std::begin(sense), std::end(sense), 0);
  DriveReply r;
  {
    std::lock_guard<std::mutex> lk(mutex_);
    // Holding mutex_ through Respond keeps setters on other threads from changing state in the
    // middle of a command's decision.
    r = Respond(sequence, cdb, direction, data, length);
  }
  // A check condition cancels any data count, so it is never recorded with bytes transferred.
  if (!r.transportFailure && r.senseKey != 0) {
    FillFixedSense(sense, r.senseKey, r.asc, r.ascq);
    r.transferred = 0;
  }

  record.endNs = platform::NowNs();
  record.status = r.transportFailure ? kCdbNoAnswer : r.senseKey ? kCdbCheckCondition : kCdbGood;
  record.senseKey = r.senseKey;
  record.asc = r.asc;
  record.ascq = r.ascq;
  record.transferred = r.transferred;
  if (log_) log_->Append(record);
  if (line) {
    AddCdbFields(*line, record);
    // Only data going out with a buffer and a length is digested, so a download's payload appears
    // in the trace while incoming replies do not.
    if (direction == kDirOut && data != nullptr && length > 0) AddDataDigest(*line, data, length);
    line->Emit();
  }
  return r;
}

DriveReply VirtualDrive::Respond(int sequence, const std::uint8_t cdb[12], std::uint8_t direction,
                                 std::uint8_t* data, std::uint32_t length) {
  const std::uint8_t op = cdb[0];
  const DriveFaults& f = config_.faults;
  // These faults come before the unit attention and busy checks, so they hold even while a reset
  // is pending.
  if (firmware_.Bricked()) return NoAnswer();
  // With stopAnsweringAfter 5, commands 1 to 4 are served; the fifth and every later one get no
  // answer.
  if (f.stopAnsweringAfter > 0 && sequence >= f.stopAnsweringAfter) return NoAnswer();
  // The count goes up before the check. With stopAnsweringAtWrite 3, the third F2 or WRITE BUFFER
  // itself goes unanswered, and so does every command after it, whatever its opcode.
  if (op == kOpVendorDownload || op == kOpWriteBuffer) ++writeCommands_;
  if (f.stopAnsweringAtWrite > 0 && writeCommands_ >= f.stopAnsweringAtWrite) return NoAnswer();
  if (Contains(f.transportFailureOn, op)) return NoAnswer();

  // INQUIRY, GET EVENT STATUS NOTIFICATION and REQUEST SENSE do not report a
  // unit attention; every other command reports it once (a stuck one: always).
  if ((unitAttention_ || f.unitAttentionStuck) && op != kOpInquiry && op != kOpEventStatus &&
      op != kOpRequestSense) {
    // Clearing the flag limits an ordinary attention to one report. A stuck one keeps the
    // condition true, so it is reported again.
    unitAttention_ = false;
    return PowerOnReset();
  }
  if (busyUntilNs_ >= 0) {
    // The attention is checked first, so the first command after a reset reports it, and only
    // later ones see becoming ready. The first command at or after busyUntilNs_ clears the busy
    // time.
    if (platform::NowNs() < busyUntilNs_ && op != kOpRequestSense) return BecomingReady();
    busyUntilNs_ = -1;
  }

  switch (op) {
    case kOpTestUnitReady:
      return TestUnitReady();
    case kOpRequestSense:
      return RequestSense(cdb, direction, data, length);
    case kOpInquiry:
      return Inquiry(cdb, direction, data, length);
    case kOpStartStop:
      return StartStop(cdb);
    case kOpPreventAllow:
      // Only the prevent bit of byte 4 counts; StartStop refuses an eject while it is set.
      locked_ = (cdb[4] & 0x01) != 0;
      return DriveReply{};
    case kOpEventStatus:
      return EventStatus(cdb, direction, data, length);
    case kOpFlashId:
      return FlashId(cdb, direction, data, length);
    default:
      // Opcodes the firmware says it serves go to Download; any other opcode is rejected.
      if (DriveFirmware::Serves(op)) return Download(cdb, direction, data, length);
      return InvalidOpcode();
  }
}

DriveReply VirtualDrive::TestUnitReady() {
  // An open tray answers without using up a poll. A negative readyAfterPolls means the drive never
  // becomes ready. With readyAfterPolls 2 and a medium, the drive gives two becoming-ready
  // replies, then good.
  if (trayOpen_) return NoMediumTrayOpen();
  if (config_.readyAfterPolls < 0) return BecomingReady();
  if (becomingReadyPolls_ > 0) {
    --becomingReadyPolls_;
    return BecomingReady();
  }
  if (!medium_) return NoMediumTrayClosed();
  return DriveReply{};
}

DriveReply VirtualDrive::RequestSense(const std::uint8_t cdb[12], std::uint8_t direction,
                                      std::uint8_t* data, std::uint32_t length) {
  DriveReply now;
  // Reports the current condition: an attention (cleared here as any command would clear it), else
  // the busy time, else a reply whose sense fields are all zero.
  if (unitAttention_ || config_.faults.unitAttentionStuck) {
    unitAttention_ = false;
    now = PowerOnReset();
  } else if (busyUntilNs_ >= 0 && platform::NowNs() < busyUntilNs_) {
    now = BecomingReady();
  }
  std::uint8_t reply[kFixedSenseSize];
  FillFixedSense(reply, now.senseKey, now.asc, now.ascq);
  // The allocation is byte 4 alone, as in a 6-byte CDB.
  return Reply(reply, sizeof reply, cdb[4], direction, data, length);
}

DriveReply VirtualDrive::Inquiry(const std::uint8_t cdb[12], std::uint8_t direction,
                                 std::uint8_t* data, std::uint32_t length) {
  // A bad field is rejected before the inquiryFailures count is spent.
  if (cdb[1] & 0x03) return InvalidField();  // no vital product data, no CmdDt
  // With inquiryFailures 2, the first two valid INQUIRYs answer becoming ready and the third
  // returns data.
  if (inquiryFailuresLeft_ > 0) {
    --inquiryFailuresLeft_;
    return BecomingReady();
  }
  std::uint8_t reply[kInquirySize] = {};
  reply[0] = 0x05;  // CD/DVD device
  reply[1] = 0x80;  // removable medium
  reply[3] = 0x32;  // response data format 2
  // The additional length counts the bytes after byte 4: 96 - 5 = 91.
  reply[4] = kInquirySize - 5;
  PutField(reply + 8, 8, config_.vendor, ' ');
  PutField(reply + 16, 16, config_.product, ' ');
  PutField(reply + 32, 4, revision_, ' ');
  // The vendor-specific bytes are zero-padded, unlike the blank-padded identity fields.
  PutField(reply + 36, 16, config_.vendorInfo, '\0');
  // Bytes 3 and 4 hold a big-endian allocation, so 0x00, 0x24 asks for 36 bytes.
  std::uint32_t allocation = static_cast<std::uint32_t>(cdb[3]) << 8 | cdb[4];
  return Reply(reply, sizeof reply, allocation, direction, data, length);
}

DriveReply VirtualDrive::StartStop(const std::uint8_t cdb[12]) {
  const bool loadEject = cdb[4] & 0x02;
  const bool start = cdb[4] & 0x01;
  // Any value in the high nibble makes the command succeed without touching the tray, even with
  // the load and eject bits set.
  if (cdb[4] & 0xF0) return DriveReply{};  // power conditions are accepted as they come
  if (loadEject) {
    // A load closes the tray even when the drive is locked; only an eject is refused.
    if (start) {
      trayOpen_ = false;
      return DriveReply{};
    }
    if (locked_) return RemovalPrevented();
    trayOpen_ = true;
    return DriveReply{};
  }
  // A start without load or eject needs a closed tray and a medium; a stop always succeeds.
  if (start && (trayOpen_ || !medium_))
    return trayOpen_ ? NoMediumTrayOpen() : NoMediumTrayClosed();
  return DriveReply{};
}

DriveReply VirtualDrive::EventStatus(const std::uint8_t cdb[12], std::uint8_t direction,
                                     std::uint8_t* data, std::uint32_t length) {
  if (!(cdb[1] & 0x01)) return InvalidField();  // only polled operation
  const std::uint8_t classes = cdb[4];
  // Bytes 7 and 8 hold a big-endian allocation.
  const std::uint32_t allocation = static_cast<std::uint32_t>(cdb[7]) << 8 | cdb[8];
  std::uint8_t reply[8] = {};
  reply[3] = 0x10;  // supported classes: media
  // If the media class is not requested, only the 4-byte header goes out.
  if (!(classes & 0x10)) {
    reply[1] = 2;     // header only
    reply[2] = 0x80;  // no event available
    return Reply(reply, 4, allocation, direction, data, length);
  }
  reply[1] = 6;
  reply[2] = 0x04;  // media class
  reply[4] = 0x00;  // no change
  // The value is 1 while the tray is open, 2 when it is closed with a medium, and 0 when it is
  // closed and empty.
  reply[5] = trayOpen_ ? 0x01 : (medium_ ? 0x02 : 0x00);
  return Reply(reply, sizeof reply, allocation, direction, data, length);
}

DriveReply VirtualDrive::FlashId(const std::uint8_t cdb[12], std::uint8_t direction,
                                 std::uint8_t* data, std::uint32_t length) {
  if (cdb[1] != 0x11) return InvalidField();
  std::uint8_t reply[kFlashIdSize] = {};
  // The zeroFlashId fault leaves all 128 bytes zero. Since the full 128 is passed as the
  // allocation, only the host's buffer limits the copy.
  if (!config_.faults.zeroFlashId) std::copy(config_.flashId.begin(), config_.flashId.end(), reply);
  return Reply(reply, sizeof reply, kFlashIdSize, direction, data, length);
}

DriveReply VirtualDrive::Download(const std::uint8_t cdb[12], std::uint8_t direction,
                                  std::uint8_t* data, std::uint32_t length) {
  // Direction 2 passes no buffer either way, and a null buffer passes a length of 0.
  const std::uint8_t* out = direction == 0 ? data : nullptr;
  std::uint8_t* in = direction == 1 ? data : nullptr;
  DriveReply r = firmware_.Execute(cdb, direction, out, in, data ? length : 0);
  // Checked after every firmware command. For example, resetSeconds 3 at time T makes commands
  // after the attention answer becoming ready until T plus 3 s.
  if (firmware_.TakeReset()) {
    // The drive restarts with the new firmware: a unit attention, then a few
    // seconds of "becoming ready", then the new revision.
    unitAttention_ = true;
    busyUntilNs_ = platform::NowNs() + static_cast<std::int64_t>(config_.resetSeconds * 1e9);
    revision_ = firmware_.Revision();
  }
  return r;
}

// Each accessor and setter takes mutex_, so tests may call them while commands run on other
// threads, and the next Respond sees the change.
bool VirtualDrive::TrayOpen() const {
  std::lock_guard<std::mutex> lk(mutex_);
  return trayOpen_;
}
bool VirtualDrive::MediumPresent() const {
  std::lock_guard<std::mutex> lk(mutex_);
  return medium_;
}
bool VirtualDrive::Locked() const {
  std::lock_guard<std::mutex> lk(mutex_);
  return locked_;
}
bool VirtualDrive::UnitAttentionPending() const {
  std::lock_guard<std::mutex> lk(mutex_);
  return unitAttention_;
}
std::string VirtualDrive::Revision() const {
  std::lock_guard<std::mutex> lk(mutex_);
  return revision_;
}
int VirtualDrive::CommandsReceived() const {
  std::lock_guard<std::mutex> lk(mutex_);
  return commands_;
}
void VirtualDrive::SetTrayOpen(bool open) {
  std::lock_guard<std::mutex> lk(mutex_);
  trayOpen_ = open;
}
void VirtualDrive::SetMedium(bool present) {
  std::lock_guard<std::mutex> lk(mutex_);
  medium_ = present;
}
void VirtualDrive::SetLocked(bool locked) {
  std::lock_guard<std::mutex> lk(mutex_);
  locked_ = locked;
}
void VirtualDrive::SetUnitAttention(bool pending) {
  std::lock_guard<std::mutex> lk(mutex_);
  unitAttention_ = pending;
}

}  // namespace tarvo::sim
