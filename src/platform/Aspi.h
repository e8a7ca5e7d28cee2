// Request records of the published ASPI interface and its entry points.
// The ASPI manager is a library loaded at run time ("WNASPI32").
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarvo::platform {

// These are the values for SRB_Cmd, and each selects one of the three request records below.
inline constexpr std::uint8_t kScHaInquiry = 0x00;
inline constexpr std::uint8_t kScGetDevType = 0x01;
inline constexpr std::uint8_t kScExecScsiCmd = 0x02;

// These are the values found in SRB_Status. kSsPending, 0, is the status while a request has not
// yet finished.
inline constexpr std::uint8_t kSsPending = 0x00;
inline constexpr std::uint8_t kSsComp = 0x01;
inline constexpr std::uint8_t kSsAborted = 0x02;
inline constexpr std::uint8_t kSsErr = 0x04;
inline constexpr std::uint8_t kSsNoDevice = 0x82;
inline constexpr std::uint8_t kSsInvalidHa = 0x81;
inline constexpr std::uint8_t kSsOldManager = 0xE1;
inline constexpr std::uint8_t kSsIllegalMode = 0xE2;
inline constexpr std::uint8_t kSsNoAspi = 0xE3;
inline constexpr std::uint8_t kSsFailedInit = 0xE4;

// These are bits for SRB_Flags: the data direction and the event-notification mode.
inline constexpr std::uint8_t kSrbDirIn = 0x08;
inline constexpr std::uint8_t kSrbDirOut = 0x10;
inline constexpr std::uint8_t kSrbEventNotify = 0x40;

// SCSI peripheral device type 5 is a CD or DVD device, as reported in SRB_DeviceType.
inline constexpr std::uint8_t kDtypeCdrom = 0x05;
inline constexpr int kSenseLen = 14;

#pragma pack(push, 1)
// The records are packed to one-byte alignment so their layout matches byte for byte. Here 8
// header bytes, 2 one-byte fields, three 16-byte arrays and 2 reserved bytes make 60.
struct SrbHaInquiry {
  std::uint8_t SRB_Cmd;
  std::uint8_t SRB_Status;
  std::uint8_t SRB_HaId;
  std::uint8_t SRB_Flags;
  std::uint32_t SRB_Hdr_Rsvd;
  std::uint8_t HA_Count;
  std::uint8_t HA_SCSI_ID;
  std::uint8_t HA_ManagerId[16];
  std::uint8_t HA_Identifier[16];
  std::uint8_t HA_Unique[16];
  std::uint16_t HA_Rsvd1;
};

struct SrbGetDevType {
  std::uint8_t SRB_Cmd;
  std::uint8_t SRB_Status;
  std::uint8_t SRB_HaId;
  std::uint8_t SRB_Flags;
  std::uint32_t SRB_Hdr_Rsvd;
  std::uint8_t SRB_Target;
  std::uint8_t SRB_Lun;
  std::uint8_t SRB_DeviceType;
  std::uint8_t SRB_Rsvd1;
};

struct SrbExecScsiCmd {
  std::uint8_t SRB_Cmd;
  std::uint8_t SRB_Status;
  std::uint8_t SRB_HaId;
  std::uint8_t SRB_Flags;
  std::uint32_t SRB_Hdr_Rsvd;
  std::uint8_t SRB_Target;
  std::uint8_t SRB_Lun;
  std::uint16_t SRB_Rsvd1;
  std::uint32_t SRB_BufLen;
  std::uint8_t* SRB_BufPointer;
  std::uint8_t SRB_SenseLen;
  std::uint8_t SRB_CDBLen;
  std::uint8_t SRB_HaStat;
  std::uint8_t SRB_TargStat;
  void* SRB_PostProc;
  std::uint8_t SRB_Rsvd2[20];
  std::uint8_t CDBByte[16];
  // SenseArea holds kSenseLen bytes plus two, 16 in all.
  std::uint8_t SenseArea[kSenseLen + 2];
};
#pragma pack(pop)

static_assert(sizeof(SrbHaInquiry) == 60);
static_assert(sizeof(SrbGetDevType) == 12);
// 80 bytes with 32-bit pointers: 72 bytes of fields and two pointers.
static_assert(sizeof(SrbExecScsiCmd) == 72 + 2 * sizeof(void*));
// The 8-byte header, target, LUN and reserved word make 12 bytes, and the 4-byte SRB_BufLen then
// puts the buffer pointer at 16.
static_assert(offsetof(SrbExecScsiCmd, SRB_BufPointer) == 16);
// From 16 come the buffer pointer, four one-byte fields, the post-processing pointer and 20
// reserved bytes, which gives 40 plus two pointers.
static_assert(offsetof(SrbExecScsiCmd, CDBByte) == 40 + 2 * sizeof(void*));

using GetASPI32SupportInfoFn = std::uint32_t (*)();
using SendASPI32CommandFn = std::uint32_t (*)(void* srb);

}  // namespace tarvo::platform
