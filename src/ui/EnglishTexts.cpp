// English texts.
#include "ui/TextTable.h"

namespace tarvo {

namespace {

// Entries are tagged with their TextId; Text() indexes the built table by the id's numeric value,
// so each id here should appear once. The pieces are joined by CompositeTexts: kNoMatchHead and
// kNoticeHead end with a blank before the model name, and the tails start with one.
// kAlreadyCurrent ends in a line feed and a blank before kContinueQuestion is appended.
// kNoticeQuestion starts with its own line feed. kProgressFull is kProgressPrefix plus ten dots,
// one more than ProgressText ever appends. The fourteen checklist lines are joined without
// separators, so kChecklist12 and kChecklist13 end with line feeds while kChecklist14 ends the
// text.
constexpr TextEntry kEntries[] = {
    // Main window, set during construction.
    {TextId::kSelectDrive, "Please select target drive"},
    {TextId::kUpdateFromStartup, "it will be updated from"},
    {TextId::kTo, "To"},
    {TextId::kMessage, "Message"},
    {TextId::kUpdateButton, "Update"},
    {TextId::kCloseButton, "Close"},
    // Main window, set while the program runs.
    {TextId::kUpdateFrom, "It will be updated from"},
    {TextId::kNotAllowed, "This drive is not allowed to be updated."},
    {TextId::kCheckDiscTray, "Check Disc & Tray Status..."},
    {TextId::kTrayOut, "Tray Out ..."},
    {TextId::kTrayIn, "Tray In ..."},
    {TextId::kWaitingReady, "Waiting Drive Ready ..."},
    {TextId::kInquiry, "Inquiry ..."},
    {TextId::kDone, "Done."},
    {TextId::kProgressPrefix, "Programming "},
    {TextId::kProgressFull, "Programming .........."},
    // Message dialogs and message boxes.
    {TextId::kNoFirmware, "No F/W in executable !"},
    {TextId::kDeviceInitFailed, "Device object initialize failed !"},
    {TextId::kDeviceInitFailedCaption, "Error ..."},
    {TextId::kAccessDenied,
     "Access denied ! You must have administrator privilege to flash drives."},
    {TextId::kAccessDeniedCaption, "Error ..."},
    {TextId::kNoMatchShort, "The DVD/CD Drive you use need not apply to this updating program."},
    {TextId::kDiscLocked,
     "Disc detected in drive. Unable to eject the disc , maybe locked by other program\n\nPlease "
     "remove the disc manually."},
    {TextId::kRemoveDisc, "Please remove the disc."},
    {TextId::kPushTrayIn, "Please push the tray in."},
    {TextId::kUpdateFailed, "Unable to flash firmware. Please contact with your vendor !"},
    {TextId::kUpdateSucceeded, "Firmware has been updated successfully !"},
    // No matching drive, long form: head + model + tail, then the detected drives.
    {TextId::kNoMatchHead, "No matched drive detected !\nThis utility is only for "},
    {TextId::kNoMatchTail, " drive.\n\n"},
    {TextId::kDetectedDrives, "Detected drives :\n"},
    // Start-up notice, short form.
    {TextId::kNoticeHead, "This flash utility only supports "},
    {TextId::kNoticeTail, " drive.\n\n"},
    {TextId::kNoticeTitle, "NOTICE : \n\n"},
    {TextId::kNoticePoint1,
     "1> Please REMOVE disc and close all applications before running this utility !\n"},
    {TextId::kNoticePoint2, "2> Don't turn off the system while flash is in progress. \n"},
    {TextId::kNoticePoint3,
     "3> Don't remove the adapter and battery during F/W reflash processing. \n"},
    {TextId::kNoticeQuestion, "\nDo you wish to continue ?"},
    // Start-up notice, long form: fourteen lines.
    {TextId::kChecklist1, "Please update FW after making sure you've done the following:\n\n"},
    {TextId::kChecklist2, "Notice \n"},
    {TextId::kChecklist3, "1. Please close the all starting-up applications in Windows.\n"},
    {TextId::kChecklist4, "   (Close any anti-virus programs that may be running)\n"},
    {TextId::kChecklist5, "2. Please disable the screen saver function.\n"},
    {TextId::kChecklist6, "3. Please remove all peripherals connected to the computer.\n"},
    {TextId::kChecklist7, "4. Please remove all network cables.\n"},
    {TextId::kChecklist8, "5. Please remove the PC card.\n"},
    {TextId::kChecklist9, "6. Please turn off stand-by and hibernation mode during updating.\n"},
    {TextId::kChecklist10, "7. Please don't shutdown during update.\n"},
    {TextId::kChecklist11, "8. Please log-on to windows with \"Administrator\".\n"},
    {TextId::kChecklist12,
     "   And the user name need be registered with half size and alphanumeric\n"},
    {TextId::kChecklist13,
     "characters. If the user name uses double-byte characters, please make a\n"},
    {TextId::kChecklist14, "new account with half size and alphanumeric characters."},
    // Drive already up to date.
    {TextId::kAlreadyCurrent, "Your drive's Firmware is already the most updated !\n "},
    {TextId::kContinueQuestion, "Do you wish to continue ?"},
    // Update confirmation dialog.
    {TextId::kConfirmCaption, "Update Confirm ..."},
    {TextId::kConfirmExplanation,
     "You click the Update button, target drive is ejected then this program\nstarts FW updating."},
    {TextId::kConfirmHeading, "FW Information"},
    {TextId::kConfirmCurrent, "Current"},
    {TextId::kConfirmAfterUpdating, "After Updating"},
    {TextId::kConfirmVersion, "Version"},
    {TextId::kConfirmOk, "Update"},
    {TextId::kConfirmCancel, "Cancel"},
    // Restart warning dialog.
    {TextId::kRebootCaption, "Reboot Warning"},
    {TextId::kRebootNeeded, "Your computer needs to be rebooted."},
    {TextId::kRebootLater, "Later"},
    {TextId::kRebootNow, "Now"},
    // Restart dialog after a successful update.
    {TextId::kRestartCaption, "Reboot Warning"},
    {TextId::kUpdateComplete, "FW updating is completely successful."},
    {TextId::kRestartExplanation,
     "After reboot, updated program will be available.\nPlease shutdown Windows and reboot."},
    {TextId::kRestartButton, "Reboot"},
};

// Built at compile time from the entries above; EnglishTexts returns this one table on every call.
constexpr TextTable kTable = MakeTextTable(kEntries);

}  // namespace

// Returns a reference to the compile-time table, so the texts outlive every caller and need no
// copying.
const TextTable& EnglishTexts() {
  return kTable;
}

}  // namespace tarvo
