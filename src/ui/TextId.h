// Every text the system shows, by id. The three language tables give each
// id its text; see Catalogue.h.
#pragma once

namespace tarvo {

enum class TextId {
  // Main window, set during construction.
  kSelectDrive,
  kUpdateFromStartup,
  kTo,
  kMessage,
  kUpdateButton,
  kCloseButton,
  // Main window, set while the program runs.
  kUpdateFrom,
  kNotAllowed,
  kCheckDiscTray,
  kTrayOut,
  kTrayIn,
  kWaitingReady,
  kInquiry,
  kDone,
  kProgressPrefix,
  kProgressFull,
  // Message dialogs and message boxes.
  kNoFirmware,
  kDeviceInitFailed,
  kDeviceInitFailedCaption,
  kAccessDenied,
  kAccessDeniedCaption,
  kNoMatchShort,
  kDiscLocked,
  kRemoveDisc,
  kPushTrayIn,
  kUpdateFailed,
  kUpdateSucceeded,
  // No matching drive, long form: head + model + tail, then the detected drives.
  kNoMatchHead,
  kNoMatchTail,
  kDetectedDrives,
  // Start-up notice, short form.
  kNoticeHead,
  kNoticeTail,
  kNoticeTitle,
  kNoticePoint1,
  kNoticePoint2,
  kNoticePoint3,
  kNoticeQuestion,
  // Start-up notice, long form: fourteen lines.
  kChecklist1,
  kChecklist2,
  kChecklist3,
  kChecklist4,
  kChecklist5,
  kChecklist6,
  kChecklist7,
  kChecklist8,
  kChecklist9,
  kChecklist10,
  kChecklist11,
  kChecklist12,
  kChecklist13,
  kChecklist14,
  // Drive already up to date.
  kAlreadyCurrent,
  kContinueQuestion,
  // Update confirmation dialog.
  kConfirmCaption,
  kConfirmExplanation,
  kConfirmHeading,
  kConfirmCurrent,
  kConfirmAfterUpdating,
  kConfirmVersion,
  kConfirmOk,
  kConfirmCancel,
  // Restart warning dialog.
  kRebootCaption,
  kRebootNeeded,
  kRebootLater,
  kRebootNow,
  // Restart dialog after a successful update.
  kRestartCaption,
  kUpdateComplete,
  kRestartExplanation,
  kRestartButton,
  kCount,
};

}  // namespace tarvo
