// Japanese texts, UTF-8. Status texts that end in " ..." are the text and " ..."
// joined; the full-width question mark before " ?" belongs to the text.
#include "ui/TextTable.h"

namespace tarvo {

namespace {

// Order here does not matter, since MakeTextTable places each text at its id's index. Head and
// tail pairs carry their own spaces, so kNoMatchHead + model + kNoMatchTail puts a space on each
// side of the model, and kNoticeHead with kNoticeTail does the same. kConfirmExplanation and
// kRestartExplanation each hold exactly one newline, which the confirmation and restart dialogs
// split on to set the text in two steps. kProgressFull is kProgressPrefix followed by a space and
// a run of dots.
constexpr TextEntry kEntries[] = {
    // Main window, set during construction.
    {TextId::kSelectDrive, "対象ドライブを選択して下さい。"},
    {TextId::kUpdateFromStartup, "ファームをアップデートします。"},
    {TextId::kTo, "->"},
    {TextId::kMessage, "メッセージ"},
    {TextId::kUpdateButton, "アップデート"},
    {TextId::kCloseButton, "クローズ"},
    // Main window, set while the program runs.
    {TextId::kUpdateFrom, "ファームをアップデートします。"},
    {TextId::kNotAllowed, "このドライブをアップデートすることができません。"},
    {TextId::kCheckDiscTray, "ディスクとトレーの状態を確認中 ..."},
    {TextId::kTrayOut, "トレイアウト ..."},
    {TextId::kTrayIn, "トレイイン ..."},
    {TextId::kWaitingReady, "ドライブが用意できるまで暫くお待ちください。 ..."},
    {TextId::kInquiry, "ID Stringを確認中 ..."},
    {TextId::kDone, "終了しました。"},
    {TextId::kProgressPrefix, "ファームウェアアップデートが実行中"},
    {TextId::kProgressFull, "ファームウェアアップデートが実行中 .........."},
    // Message dialogs and message boxes.
    {TextId::kNoFirmware, "EXE FILEにファムウェアが見つかりません。"},
    {TextId::kDeviceInitFailed, "装置物件初期化が失敗しました。"},
    {TextId::kDeviceInitFailedCaption, "エラー"},
    {TextId::kAccessDenied,
     "アクセスが拒否されました。ファームウェアをアップデートするために、管理者の権限が必要です。"},
    {TextId::kAccessDeniedCaption, "エラー ..."},
    {TextId::kNoMatchShort,
     "お客様がご使用されているDVD/CDドライブは、本アップデートプログラムを適用しません。"},
    {TextId::kDiscLocked,
     "ディスクが見つけましたが、イジェクトができません。ほかのプログラムにロックされる可能性があり"
     "ます。\n\nマニュアルでディスクを取り外してください。"},
    {TextId::kRemoveDisc, "ディスクを取り外してください。"},
    {TextId::kPushTrayIn, "トレイをプッシュしてください。"},
    {TextId::kUpdateFailed, "ファームウェアアップデートができません。ベンダーにご連絡ください。"},
    {TextId::kUpdateSucceeded, "ファームウェアのアップデートが正常に終了しました。"},
    // No matching drive, long form: head + model + tail, then the detected drives.
    {TextId::kNoMatchHead, "正しいドライブが見つかりません。このアップデートプログラムは "},
    {TextId::kNoMatchTail, " ドライブにしか使用できません。\n\n"},
    {TextId::kDetectedDrives, "下記のドライブが見付かりました。\n"},
    // Start-up notice, short form.
    {TextId::kNoticeHead, "本アップデートプログラムは "},
    {TextId::kNoticeTail, " ドライブにしか適用しません。\n\n"},
    {TextId::kNoticeTitle, "注意 :\n\n"},
    {TextId::kNoticePoint1,
     "1> "
     "このアップデートプログラムをご使用する前に、ディスとを取り外し、アプリケーションを終了して下"
     "さい。\n"},
    {TextId::kNoticePoint2, "2> アップデート中に、シャットダウンしないでください。\n"},
    {TextId::kNoticePoint3,
     "3> アップデート中に、アダプターとバッテリーを取り外さないで下さい。\n"},
    {TextId::kNoticeQuestion, "\n継続しますか？ ?"},
    // Start-up notice, long form: fourteen lines.
    {TextId::kChecklist1, "下記の注意事項をご確認のうえ、アップデートを行ってください。\n\n"},
    {TextId::kChecklist2, "「注意事項」\n"},
    {TextId::kChecklist3, "・Windows 上で起動しているアプリケーションはすべて終了してください。\n"},
    {TextId::kChecklist4, "（ウィルスチェックプログラムも終了させてください。）\n"},
    {TextId::kChecklist5, "・スクリーンセーバーを無効にしてください。\n"},
    {TextId::kChecklist6,
     "・アップデートの際には、周辺機器をすべて取りはずしACアダプタのみ接続してください。\n"},
    {TextId::kChecklist7, "・アップデートの際には、ネットワークケーブルをはずしてください。\n"},
    {TextId::kChecklist8, "PCカードをご使用の場合には、PCカードを取りはずしてください。\n"},
    {TextId::kChecklist9, "・アップデート中に、スタンバイや休止状態に入れないでください。\n"},
    {TextId::kChecklist10, "・アップデート中に、シャットダウンしないでください。\n"},
    {TextId::kChecklist11, "・アップデートは、必ず「コンピュータの管理者」に所属する\n"},
    {TextId::kChecklist12, "ユーザー名でログオンした後に行ってください。\n"},
    {TextId::kChecklist13,
     "また、ユーザー名は、半角英数字で登録されている必要があります。ユーザー名に\n"},
    {TextId::kChecklist14,
     "全角文字をご使用の場合は、半角英数字のユーザー名で新規のアカウントを作成してください。"},
    // Drive already up to date.
    {TextId::kAlreadyCurrent,
     "お客様のドライブのファームウェアはすでに最新バージョンになっています。 \n "},
    {TextId::kContinueQuestion, "継続しますか？ ?"},
    // Update confirmation dialog.
    {TextId::kConfirmCaption, "ファームウェアの確認"},
    {TextId::kConfirmExplanation,
     "ファームウェアのアップデートを行います。\n[OK]"
     "ボタンをクリックすると、対象ドライブがイジェクトされアップデートが開始されます。"},
    {TextId::kConfirmHeading, "ファームウェアの確認"},
    {TextId::kConfirmCurrent, "現在"},
    {TextId::kConfirmAfterUpdating, "アップデート"},
    {TextId::kConfirmVersion, "Version"},
    {TextId::kConfirmOk, "OK"},
    {TextId::kConfirmCancel, "キャンセル"},
    // Restart warning dialog.
    {TextId::kRebootCaption, "再起動警告"},
    {TextId::kRebootNeeded, "システムを再起動必要があります。 !"},
    {TextId::kRebootLater, "あとで"},
    {TextId::kRebootNow, "いま"},
    // Restart dialog after a successful update.
    {TextId::kRestartCaption, "再起動警告"},
    {TextId::kUpdateComplete, "ファームウェアのアップデートは、正常に終了しました。"},
    {TextId::kRestartExplanation,
     "更新された内容は、コンピュータの再起動後有効になります。\nWindowsを終了し、コンピュータを再起"
     "動してください。"},
    {TextId::kRestartButton, "再起動"},
};

// Evaluated as a constant expression, so a duplicated or missing id reaches one of MakeTextTable's
// throws during compilation and the build fails. The program never runs with a slot left empty.
// Kept in the same unnamed namespace as the entries.
constexpr TextTable kTable = MakeTextTable(kEntries);

}  // namespace

// Returns the compile-time table itself. The reference stays valid for the whole run, and callers
// index it by TextId. Several entries share one text, such as kUpdateFromStartup with kUpdateFrom,
// kRebootCaption with kRestartCaption, and kConfirmCaption with kConfirmHeading. kTo,
// kConfirmVersion and kConfirmOk keep their Latin-letter text. Of the fourteen checklist lines,
// only kChecklist14 ends without a newline.
const TextTable& JapaneseTexts() {
  return kTable;
}

}  // namespace tarvo
