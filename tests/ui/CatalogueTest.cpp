/*
 * Checks the text catalogue against a full table of every text in English, Chinese and Japanese.
 * Text takes a text id and the language setting number, and LanguageOf maps that number to a
 * language: 1 is Chinese, 2 is Japanese, and every other value tested gives English. The table is
 * compared entry by entry and its length must equal kTextCount. A further test pins down pairs of
 * texts that differ only slightly, so an edit that merges them fails.
 */
#include <gtest/gtest.h>

#include "ui/Catalogue.h"
#include "ui/TextTable.h"

namespace tarvo {
namespace {

// One row of the table: the id and its text under settings 0, 1 and 2, in that order.
struct Expected {
  TextId id;
  // Texts are UTF-8 literals compared byte for byte, so blanks, line feeds and punctuation must
  // match exactly.
  const char* english;
  const char* chinese;
  const char* japanese;
};

// Every text of the catalogue, character for character: blanks before line
// feeds, full-width signs and the two ideographic spaces included.
const Expected kExpected[] = {
    // Main window, set during construction.
    {TextId::kSelectDrive, "Please select target drive", "請選擇您要更新的光碟機",
     "対象ドライブを選択して下さい。"},
    {TextId::kUpdateFromStartup, "it will be updated from", "光碟機韌體將被更新 , 從",
     "ファームをアップデートします。"},
    {TextId::kTo, "To", "到", "->"},
    {TextId::kMessage, "Message", "狀態訊息", "メッセージ"},
    {TextId::kUpdateButton, "Update", "更新", "アップデート"},
    {TextId::kCloseButton, "Close", "關閉", "クローズ"},
    // Main window, set while the program runs.
    {TextId::kUpdateFrom, "It will be updated from", "光碟機韌體將被更新 , 從",
     "ファームをアップデートします。"},
    {TextId::kNotAllowed, "This drive is not allowed to be updated.",
     "您所選擇這台光碟機並不允許被更新韌體 !", "このドライブをアップデートすることができません。"},
    {TextId::kCheckDiscTray, "Check Disc & Tray Status...", "檢查碟片與托盤狀態...",
     "ディスクとトレーの状態を確認中 ..."},
    {TextId::kTrayOut, "Tray Out ...", "退片中 ...", "トレイアウト ..."},
    {TextId::kTrayIn, "Tray In ...", "關閉托盤中 ...", "トレイイン ..."},
    {TextId::kWaitingReady, "Waiting Drive Ready ...", "等待光碟機就緒 ...",
     "ドライブが用意できるまで暫くお待ちください。 ..."},
    {TextId::kInquiry, "Inquiry ...", "查詢中 ...", "ID Stringを確認中 ..."},
    {TextId::kDone, "Done.", "完成", "終了しました。"},
    {TextId::kProgressPrefix, "Programming ", "寫入快閃記憶體 ",
     "ファームウェアアップデートが実行中"},
    {TextId::kProgressFull, "Programming ..........", "寫入快閃記憶體 ..........",
     "ファームウェアアップデートが実行中 .........."},
    // Message dialogs and message boxes.
    {TextId::kNoFirmware, "No F/W in executable !", "執行檔並無韌體檔案存在 !",
     "EXE FILEにファムウェアが見つかりません。"},
    {TextId::kDeviceInitFailed, "Device object initialize failed !", "初始化裝置物件失敗 !",
     "装置物件初期化が失敗しました。"},
    {TextId::kDeviceInitFailedCaption, "Error ...", "錯誤 ...", "エラー"},
    {TextId::kAccessDenied,
     "Access denied ! You must have administrator privilege to flash drives.",
     "存取遭拒 ! 您必須具有管理者權限才能更新光碟機韌體",
     "アクセスが拒否されました。ファームウェアをアップデートするために、管理者の権限が必要です。"},
    {TextId::kAccessDeniedCaption, "Error ...", "錯誤 ...", "エラー ..."},
    {TextId::kNoMatchShort, "The DVD/CD Drive you use need not apply to this updating program.",
     "您所使用的光碟機並不適用於這個韌體更新程式 !",
     "お客様がご使用されているDVD/CDドライブは、本アップデートプログラムを適用しません。"},
    {TextId::kDiscLocked,
     "Disc detected in drive. Unable to eject the disc , maybe locked by other program\n\nPlease "
     "remove the disc manually.",
     "偵測到光碟機內含有光碟片 ! 但無法自動退片 , 可能被其他程式鎖住\n\n請手動移除光碟片.",
     "ディスクが見つけましたが、イジェクトができません。ほかのプログラムにロックされる可能性があり"
     "ます。\n\nマニュアルでディスクを取り外してください。"},
    {TextId::kRemoveDisc, "Please remove the disc.", "請將光碟片取出 !",
     "ディスクを取り外してください。"},
    {TextId::kPushTrayIn, "Please push the tray in.", "請關閉托盤 !",
     "トレイをプッシュしてください。"},
    {TextId::kUpdateFailed, "Unable to flash firmware. Please contact with your vendor !",
     "無法更新韌體 ! 請與您的經銷商連絡 !",
     "ファームウェアアップデートができません。ベンダーにご連絡ください。"},
    {TextId::kUpdateSucceeded, "Firmware has been updated successfully !", "韌體已經更新成功 !",
     "ファームウェアのアップデートが正常に終了しました。"},
    // No matching drive, long form: head + model + tail, then the detected drives.
    {TextId::kNoMatchHead, "No matched drive detected !\nThis utility is only for ",
     "找不到符合條件的光碟機 !\n這個更新程式只適用於 ",
     "正しいドライブが見つかりません。このアップデートプログラムは "},
    {TextId::kNoMatchTail, " drive.\n\n", " 這個型號的光碟機.\n\n",
     " ドライブにしか使用できません。\n\n"},
    {TextId::kDetectedDrives, "Detected drives :\n", "Detected drives :\n",
     "下記のドライブが見付かりました。\n"},
    // Start-up notice, short form.
    {TextId::kNoticeHead, "This flash utility only supports ", "這個韌體更新程式只能適用於 ",
     "本アップデートプログラムは "},
    {TextId::kNoticeTail, " drive.\n\n", " 這個型號的光碟機.\n\n",
     " ドライブにしか適用しません。\n\n"},
    {TextId::kNoticeTitle, "NOTICE : \n\n", "注意 : \n\n", "注意 :\n\n"},
    {TextId::kNoticePoint1,
     "1> Please REMOVE disc and close all applications before running this utility !\n",
     "1> 在執行這個韌體更新程式之前請先移除光碟片並關閉所有的應用程式 !\n",
     "1> "
     "このアップデートプログラムをご使用する前に、ディスとを取り外し、アプリケーションを終了して下"
     "さい。\n"},
    {TextId::kNoticePoint2, "2> Don't turn off the system while flash is in progress. \n",
     "2> 在韌體更新過程當中請勿關閉電源 ! \n",
     "2> アップデート中に、シャットダウンしないでください。\n"},
    {TextId::kNoticePoint3,
     "3> Don't remove the adapter and battery during F/W reflash processing. \n",
     "3> 在韌體更新過程當中請勿拔除電源插頭以及電池 ! \n",
     "3> アップデート中に、アダプターとバッテリーを取り外さないで下さい。\n"},
    {TextId::kNoticeQuestion, "\nDo you wish to continue ?", "\n您確定要繼續嗎 ?",
     "\n継続しますか？ ?"},
    // Start-up notice, long form: fourteen lines.
    {TextId::kChecklist1, "Please update FW after making sure you've done the following:\n\n",
     "請確定在更新韌體之前您已經完成下列步驟：\n\n",
     "下記の注意事項をご確認のうえ、アップデートを行ってください。\n\n"},
    {TextId::kChecklist2, "Notice \n", "注意事項 \n", "「注意事項」\n"},
    {TextId::kChecklist3, "1. Please close the all starting-up applications in Windows.\n",
     "1. 請關閉目前視窗作業系統裡面所有正在執行的應用程式。\n",
     "・Windows 上で起動しているアプリケーションはすべて終了してください。\n"},
    {TextId::kChecklist4, "   (Close any anti-virus programs that may be running)\n",
     "   (關閉任何可能正在執行的防毒程式)\n",
     "（ウィルスチェックプログラムも終了させてください。）\n"},
    {TextId::kChecklist5, "2. Please disable the screen saver function.\n",
     "2. 請關閉螢幕保護程式。\n", "・スクリーンセーバーを無効にしてください。\n"},
    {TextId::kChecklist6, "3. Please remove all peripherals connected to the computer.\n",
     "3. 請移除所有連接在電腦的外接裝置。\n",
     "・アップデートの際には、周辺機器をすべて取りはずしACアダプタのみ接続してください。\n"},
    {TextId::kChecklist7, "4. Please remove all network cables.\n", "4. 請移除所有網路線。\n",
     "・アップデートの際には、ネットワークケーブルをはずしてください。\n"},
    {TextId::kChecklist8, "5. Please remove the PC card.\n", "5. 請移除 PC Card 裝置。\n",
     "PCカードをご使用の場合には、PCカードを取りはずしてください。\n"},
    {TextId::kChecklist9, "6. Please turn off stand-by and hibernation mode during updating.\n",
     "6. 在更新韌體過程當中請關閉待命以及休眠模式。\n",
     "・アップデート中に、スタンバイや休止状態に入れないでください。\n"},
    {TextId::kChecklist10, "7. Please don't shutdown during update.\n",
     "7. 在更新韌體過程當中請勿關閉電源。\n",
     "・アップデート中に、シャットダウンしないでください。\n"},
    {TextId::kChecklist11, "8. Please log-on to windows with \"Administrator\".\n",
     "8. 請以 \"系統管理者\" 權限登入作業系統。\n",
     "・アップデートは、必ず「コンピュータの管理者」に所属する\n"},
    {TextId::kChecklist12,
     "   And the user name need be registered with half size and alphanumeric\n",
     "　　並且必須用半形字元或英文數字等字元註冊使用者名稱，如果\n",
     "ユーザー名でログオンした後に行ってください。\n"},
    {TextId::kChecklist13,
     "characters. If the user name uses double-byte characters, please make a\n",
     "您的使用者名稱是全形字元，請用半形字元或英文數字等字元重新\n",
     "また、ユーザー名は、半角英数字で登録されている必要があります。ユーザー名に\n"},
    {TextId::kChecklist14, "new account with half size and alphanumeric characters.",
     "新增一個帳戶。",
     "全角文字をご使用の場合は、半角英数字のユーザー名で新規のアカウントを作成してください。"},
    // Drive already up to date.
    {TextId::kAlreadyCurrent, "Your drive's Firmware is already the most updated !\n ",
     "您的光碟機韌體已經是最新版本 !\n ",
     "お客様のドライブのファームウェアはすでに最新バージョンになっています。 \n "},
    {TextId::kContinueQuestion, "Do you wish to continue ?", "您確定要繼續嗎 ?",
     "継続しますか？ ?"},
    // Update confirmation dialog.
    {TextId::kConfirmCaption, "Update Confirm ...", "更新確認 ...", "ファームウェアの確認"},
    {TextId::kConfirmExplanation,
     "You click the Update button, target drive is ejected then this program\nstarts FW updating.",
     "您按了更新的按鈕 , 您所選擇的光碟機托盤已經退出 , \n這個程式即將更新韌體",
     "ファームウェアのアップデートを行います。\n[OK]"
     "ボタンをクリックすると、対象ドライブがイジェクトされアップデートが開始されます。"},
    {TextId::kConfirmHeading, "FW Information", "韌體資訊", "ファームウェアの確認"},
    {TextId::kConfirmCurrent, "Current", "目前", "現在"},
    {TextId::kConfirmAfterUpdating, "After Updating", "更新後", "アップデート"},
    {TextId::kConfirmVersion, "Version", "版本", "Version"},
    {TextId::kConfirmOk, "Update", "更新", "OK"},
    {TextId::kConfirmCancel, "Cancel", "取消", "キャンセル"},
    // Restart warning dialog.
    {TextId::kRebootCaption, "Reboot Warning", "重新啟動警告", "再起動警告"},
    {TextId::kRebootNeeded, "Your computer needs to be rebooted.", "您的電腦必須重新啟動 !",
     "システムを再起動必要があります。 !"},
    {TextId::kRebootLater, "Later", "稍後", "あとで"},
    {TextId::kRebootNow, "Now", "立即", "いま"},
    // Restart dialog after a successful update.
    {TextId::kRestartCaption, "Reboot Warning", "重新啟動警告", "再起動警告"},
    {TextId::kUpdateComplete, "FW updating is completely successful.", "韌體更新已經完全成功 !",
     "ファームウェアのアップデートは、正常に終了しました。"},
    {TextId::kRestartExplanation,
     "After reboot, updated program will be available.\nPlease shutdown Windows and reboot.",
     "新的韌體在重新啟動之後才能正常運作.\n請關閉視窗作業系統並重新啟動.",
     "更新された内容は、コンピュータの再起動後有効になります。\nWindowsを終了し、コンピュータを再起"
     "動してください。"},
    {TextId::kRestartButton, "Reboot", "重新啟動", "再起動"},
};

// The length check fails when an id is added to or removed from the catalogue without the table
// following. The loop then checks every row under all three settings.
TEST(Catalogue, EveryTextInEveryLanguage) {
  ASSERT_EQ(std::size(kExpected), kTextCount) << "every id is listed once";
  for (const Expected& e : kExpected) {
    // The id is printed as its number so a failing row can be found.
    int id = static_cast<int>(e.id);
    EXPECT_EQ(Text(e.id, 0), e.english) << "id " << id;
    EXPECT_EQ(Text(e.id, 1), e.chinese) << "id " << id;
    EXPECT_EQ(Text(e.id, 2), e.japanese) << "id " << id;
  }
}

TEST(Catalogue, AnyOtherLanguageSettingIsEnglish) {
  // Settings 0, 3, 9, 255 and -1 all fall back to English, both in LanguageOf and in every Text
  // lookup, so out-of-range and negative values do not fail for these inputs.
  for (int setting : {0, 3, 9, 255, -1}) {
    EXPECT_EQ(LanguageOf(setting), Language::kEnglish) << setting;
    // Every text, not only the language choice, is checked under each fallback setting.
    for (const Expected& e : kExpected) EXPECT_EQ(Text(e.id, setting), e.english) << setting;
  }
  // Of the values tested, only 1 and 2 choose another language.
  EXPECT_EQ(LanguageOf(1), Language::kChinese);
  EXPECT_EQ(LanguageOf(2), Language::kJapanese);
}

// Each check here restates one detail that a table row also covers, so a failure points straight
// at that detail. The last check takes six bytes because each ideographic space is three bytes
// long in UTF-8.
TEST(Catalogue, TextsThatDifferOnlyInDetail) {
  // Start-up and selection texts of lblUpdateMsg differ in the first letter.
  EXPECT_EQ(Text(TextId::kUpdateFromStartup, 0), "it will be updated from");
  // kUpdateFromStartup differs from kUpdateFrom only by its lower-case first letter in English;
  // the table gives the two ids identical Chinese and Japanese texts.
  EXPECT_EQ(Text(TextId::kUpdateFrom, 0), "It will be updated from");
  // The device failure's Japanese caption has no " ...", access denied has.
  EXPECT_EQ(Text(TextId::kDeviceInitFailedCaption, 2), "エラー");
  // The two error captions are equal in English and in Chinese but differ in Japanese by the
  // trailing " ...", so one id cannot stand for the other.
  EXPECT_EQ(Text(TextId::kAccessDeniedCaption, 2), "エラー ...");
  // Chinese has no "Detected drives" line of its own.
  EXPECT_EQ(Text(TextId::kDetectedDrives, 1), "Detected drives :\n");
  // Japanese keeps the English "Version" and "OK" in the confirmation dialog.
  EXPECT_EQ(Text(TextId::kConfirmVersion, 2), "Version");
  // kConfirmOk is "Update" in English and has its own word in Chinese, but it is plain "OK" in
  // Japanese, matching the "[OK]" named in the Japanese kConfirmExplanation.
  EXPECT_EQ(Text(TextId::kConfirmOk, 2), "OK");
  // The Chinese checklist line that begins with two ideographic spaces.
  EXPECT_EQ(Text(TextId::kChecklist12, 1).substr(0, 6), "\u3000\u3000");
}

}  // namespace
}  // namespace tarvo
