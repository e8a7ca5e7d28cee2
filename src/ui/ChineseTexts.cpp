// Traditional Chinese texts, UTF-8. Where there is no Chinese version the English line
// stands (the "Detected drives" line).
#include "ui/TextTable.h"

namespace tarvo {

namespace {

constexpr TextEntry kEntries[] = {
    // Main window, set during construction.
    {TextId::kSelectDrive, "請選擇您要更新的光碟機"},
    {TextId::kUpdateFromStartup, "光碟機韌體將被更新 , 從"},
    {TextId::kTo, "到"},
    {TextId::kMessage, "狀態訊息"},
    {TextId::kUpdateButton, "更新"},
    {TextId::kCloseButton, "關閉"},
    // Main window, set while the program runs.
    {TextId::kUpdateFrom, "光碟機韌體將被更新 , 從"},
    {TextId::kNotAllowed, "您所選擇這台光碟機並不允許被更新韌體 !"},
    {TextId::kCheckDiscTray, "檢查碟片與托盤狀態..."},
    {TextId::kTrayOut, "退片中 ..."},
    {TextId::kTrayIn, "關閉托盤中 ..."},
    {TextId::kWaitingReady, "等待光碟機就緒 ..."},
    {TextId::kInquiry, "查詢中 ..."},
    {TextId::kDone, "完成"},
    {TextId::kProgressPrefix, "寫入快閃記憶體 "},
    {TextId::kProgressFull, "寫入快閃記憶體 .........."},
    // Message dialogs and message boxes.
    {TextId::kNoFirmware, "執行檔並無韌體檔案存在 !"},
    {TextId::kDeviceInitFailed, "初始化裝置物件失敗 !"},
    {TextId::kDeviceInitFailedCaption, "錯誤 ..."},
    {TextId::kAccessDenied, "存取遭拒 ! 您必須具有管理者權限才能更新光碟機韌體"},
    {TextId::kAccessDeniedCaption, "錯誤 ..."},
    {TextId::kNoMatchShort, "您所使用的光碟機並不適用於這個韌體更新程式 !"},
    {TextId::kDiscLocked,
     "偵測到光碟機內含有光碟片 ! 但無法自動退片 , 可能被其他程式鎖住\n\n請手動移除光碟片."},
    {TextId::kRemoveDisc, "請將光碟片取出 !"},
    {TextId::kPushTrayIn, "請關閉托盤 !"},
    {TextId::kUpdateFailed, "無法更新韌體 ! 請與您的經銷商連絡 !"},
    {TextId::kUpdateSucceeded, "韌體已經更新成功 !"},
    // No matching drive, long form: head + model + tail, then the detected drives.
    {TextId::kNoMatchHead, "找不到符合條件的光碟機 !\n這個更新程式只適用於 "},
    {TextId::kNoMatchTail, " 這個型號的光碟機.\n\n"},
    {TextId::kDetectedDrives, "Detected drives :\n"},
    // Start-up notice, short form.
    {TextId::kNoticeHead, "這個韌體更新程式只能適用於 "},
    {TextId::kNoticeTail, " 這個型號的光碟機.\n\n"},
    {TextId::kNoticeTitle, "注意 : \n\n"},
    {TextId::kNoticePoint1, "1> 在執行這個韌體更新程式之前請先移除光碟片並關閉所有的應用程式 !\n"},
    {TextId::kNoticePoint2, "2> 在韌體更新過程當中請勿關閉電源 ! \n"},
    {TextId::kNoticePoint3, "3> 在韌體更新過程當中請勿拔除電源插頭以及電池 ! \n"},
    {TextId::kNoticeQuestion, "\n您確定要繼續嗎 ?"},
    // Start-up notice, long form: fourteen lines.
    {TextId::kChecklist1, "請確定在更新韌體之前您已經完成下列步驟：\n\n"},
    {TextId::kChecklist2, "注意事項 \n"},
    {TextId::kChecklist3, "1. 請關閉目前視窗作業系統裡面所有正在執行的應用程式。\n"},
    {TextId::kChecklist4, "   (關閉任何可能正在執行的防毒程式)\n"},
    {TextId::kChecklist5, "2. 請關閉螢幕保護程式。\n"},
    {TextId::kChecklist6, "3. 請移除所有連接在電腦的外接裝置。\n"},
    {TextId::kChecklist7, "4. 請移除所有網路線。\n"},
    {TextId::kChecklist8, "5. 請移除 PC Card 裝置。\n"},
    {TextId::kChecklist9, "6. 在更新韌體過程當中請關閉待命以及休眠模式。\n"},
    {TextId::kChecklist10, "7. 在更新韌體過程當中請勿關閉電源。\n"},
    {TextId::kChecklist11, "8. 請以 \"系統管理者\" 權限登入作業系統。\n"},
    {TextId::kChecklist12, "　　並且必須用半形字元或英文數字等字元註冊使用者名稱，如果\n"},
    {TextId::kChecklist13, "您的使用者名稱是全形字元，請用半形字元或英文數字等字元重新\n"},
    {TextId::kChecklist14, "新增一個帳戶。"},
    // Drive already up to date.
    {TextId::kAlreadyCurrent, "您的光碟機韌體已經是最新版本 !\n "},
    {TextId::kContinueQuestion, "您確定要繼續嗎 ?"},
    // Update confirmation dialog.
    {TextId::kConfirmCaption, "更新確認 ..."},
    {TextId::kConfirmExplanation,
     "您按了更新的按鈕 , 您所選擇的光碟機托盤已經退出 , \n這個程式即將更新韌體"},
    {TextId::kConfirmHeading, "韌體資訊"},
    {TextId::kConfirmCurrent, "目前"},
    {TextId::kConfirmAfterUpdating, "更新後"},
    {TextId::kConfirmVersion, "版本"},
    {TextId::kConfirmOk, "更新"},
    {TextId::kConfirmCancel, "取消"},
    // Restart warning dialog.
    {TextId::kRebootCaption, "重新啟動警告"},
    {TextId::kRebootNeeded, "您的電腦必須重新啟動 !"},
    {TextId::kRebootLater, "稍後"},
    {TextId::kRebootNow, "立即"},
    // Restart dialog after a successful update.
    {TextId::kRestartCaption, "重新啟動警告"},
    {TextId::kUpdateComplete, "韌體更新已經完全成功 !"},
    {TextId::kRestartExplanation,
     "新的韌體在重新啟動之後才能正常運作.\n請關閉視窗作業系統並重新啟動."},
    {TextId::kRestartButton, "重新啟動"},
};

constexpr TextTable kTable = MakeTextTable(kEntries);

}  // namespace

const TextTable& ChineseTexts() {
  return kTable;
}

}  // namespace tarvo
