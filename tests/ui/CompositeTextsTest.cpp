/*
 * Checks the texts that are assembled from catalogue pieces: the short and long start-up notices,
 * the no-match message in its two styles, the already-current question, and the progress and
 * percentage lines. Each table holds the full expected result per language setting, so these tests
 * fix both the order of the pieces and where the model name goes between them. The caller passes
 * the model in, here kModel, and it appears once in each notice and no-match text.
 */
#include <gtest/gtest.h>

#include "ui/CompositeTexts.h"

namespace tarvo {
namespace {

// Its double blank is kept in every expected text, showing that the model is inserted unchanged.
constexpr const char* kModel = "ORVA CD-RW  QMZ418T";

// warning is the setting that decides whether the third notice point is included.
struct ShortNotice {
  int language;
  int warning;
  const char* text;
};
// detected is the list of drives put after the detected-drives line, inserted as given.
struct NoMatch {
  int language;
  const char* detected;
  const char* text;
};
struct PerLanguage {
  int language;
  const char* text;
};

const ShortNotice kShortNotices[] = {
    {0, 1,
     "This flash utility only supports ORVA CD-RW  QMZ418T drive.\n\nNOTICE : \n\n1> Please REMOVE "
     "disc and close all applications before running this utility !\n2> Don't turn off the system "
     "while flash is in progress. \n\nDo you wish to continue ?"},
    {0, 2,
     "This flash utility only supports ORVA CD-RW  QMZ418T drive.\n\nNOTICE : \n\n1> Please REMOVE "
     "disc and close all applications before running this utility !\n2> Don't turn off the system "
     "while flash is in progress. \n3> Don't remove the adapter and battery during F/W reflash "
     "processing. \n\nDo you wish to continue ?"},
    {1, 1,
     "這個韌體更新程式只能適用於 ORVA CD-RW  QMZ418T 這個型號的光碟機.\n\n注意 : \n\n1> "
     "在執行這個韌體更新程式之前請先移除光碟片並關閉所有的應用程式 !\n2> "
     "在韌體更新過程當中請勿關閉電源 ! \n\n您確定要繼續嗎 ?"},
    {1, 2,
     "這個韌體更新程式只能適用於 ORVA CD-RW  QMZ418T 這個型號的光碟機.\n\n注意 : \n\n1> "
     "在執行這個韌體更新程式之前請先移除光碟片並關閉所有的應用程式 !\n2> "
     "在韌體更新過程當中請勿關閉電源 ! \n3> 在韌體更新過程當中請勿拔除電源插頭以及電池 ! "
     "\n\n您確定要繼續嗎 ?"},
    {2, 1,
     "本アップデートプログラムは ORVA CD-RW  QMZ418T ドライブにしか適用しません。\n\n注意 :\n\n1> "
     "このアップデートプログラムをご使用する前に、ディスとを取り外し、アプリケーションを終了して下"
     "さい。\n2> アップデート中に、シャットダウンしないでください。\n\n継続しますか？ ?"},
    {2, 2,
     "本アップデートプログラムは ORVA CD-RW  QMZ418T ドライブにしか適用しません。\n\n注意 :\n\n1> "
     "このアップデートプログラムをご使用する前に、ディスとを取り外し、アプリケーションを終了して下"
     "さい。\n2> アップデート中に、シャットダウンしないでください。\n3> "
     "アップデート中に、アダプターとバッテリーを取り外さないで下さい。\n\n継続しますか？ ?"},
};
// Each language appears once with two detected drives and once with none; with none, the text ends
// right after the detected-drives line.
const NoMatch kNoMatch[] = {
    {0, " 0-0-1-0 D:ORVA    CD-RW  QMZ418T   1.00\n 1-0-0-0   OTHER   DVD-ROM  X1     2.10\n",
     "No matched drive detected !\nThis utility is only for ORVA CD-RW  QMZ418T drive.\n\nDetected "
     "drives :\n 0-0-1-0 D:ORVA    CD-RW  QMZ418T   1.00\n 1-0-0-0   OTHER   DVD-ROM  X1     "
     "2.10\n"},
    {0, "",
     "No matched drive detected !\nThis utility is only for ORVA CD-RW  QMZ418T drive.\n\nDetected "
     "drives :\n"},
    {1, " 0-0-1-0 D:ORVA    CD-RW  QMZ418T   1.00\n 1-0-0-0   OTHER   DVD-ROM  X1     2.10\n",
     "找不到符合條件的光碟機 !\n這個更新程式只適用於 ORVA CD-RW  QMZ418T "
     "這個型號的光碟機.\n\nDetected drives :\n 0-0-1-0 D:ORVA    CD-RW  QMZ418T   1.00\n 1-0-0-0   "
     "OTHER   DVD-ROM  X1     2.10\n"},
    {1, "",
     "找不到符合條件的光碟機 !\n這個更新程式只適用於 ORVA CD-RW  QMZ418T "
     "這個型號的光碟機.\n\nDetected drives :\n"},
    {2, " 0-0-1-0 D:ORVA    CD-RW  QMZ418T   1.00\n 1-0-0-0   OTHER   DVD-ROM  X1     2.10\n",
     "正しいドライブが見つかりません。このアップデートプログラムは ORVA CD-RW  QMZ418T "
     "ドライブにしか使用できません。\n\n下記のドライブが見付かりました。\n 0-0-1-0 D:ORVA    CD-RW "
     " QMZ418T   1.00\n 1-0-0-0   OTHER   DVD-ROM  X1     2.10\n"},
    {2, "",
     "正しいドライブが見つかりません。このアップデートプログラムは ORVA CD-RW  QMZ418T "
     "ドライブにしか使用できません。\n\n下記のドライブが見付かりました。\n"},
};
// The long notice takes no model and is the fourteen checklist lines joined with nothing between
// them.
const PerLanguage kLongNotice[] = {
    {0,
     "Please update FW after making sure you've done the following:\n\nNotice \n1. Please close "
     "the all starting-up applications in Windows.\n   (Close any anti-virus programs that may be "
     "running)\n2. Please disable the screen saver function.\n3. Please remove all peripherals "
     "connected to the computer.\n4. Please remove all network cables.\n5. Please remove the PC "
     "card.\n6. Please turn off stand-by and hibernation mode during updating.\n7. Please don't "
     "shutdown during update.\n8. Please log-on to windows with \"Administrator\".\n   And the "
     "user name need be registered with half size and alphanumeric\ncharacters. If the user name "
     "uses double-byte characters, please make a\nnew account with half size and alphanumeric "
     "characters."},
    {1,
     "請確定在更新韌體之前您已經完成下列步驟：\n\n注意事項 \n1. "
     "請關閉目前視窗作業系統裡面所有正在執行的應用程式。\n   (關閉任何可能正在執行的防毒程式)\n2. "
     "請關閉螢幕保護程式。\n3. 請移除所有連接在電腦的外接裝置。\n4. 請移除所有網路線。\n5. 請移除 "
     "PC Card 裝置。\n6. 在更新韌體過程當中請關閉待命以及休眠模式。\n7. "
     "在更新韌體過程當中請勿關閉電源。\n8. 請以 \"系統管理者\" "
     "權限登入作業系統。\n　　並且必須用半形字元或英文數字等字元註冊使用者名稱，如果\n您的使用者名"
     "稱是全形字元，請用半形字元或英文數字等字元重新\n新增一個帳戶。"},
    {2,
     "下記の注意事項をご確認のうえ、アップデートを行ってください。\n\n「注意事項」\n・Windows "
     "上で起動しているアプリケーションはすべて終了してください。\n（ウィルスチェックプログラムも終"
     "了させてください。）\n・スクリーンセーバーを無効にしてください。\n・アップデートの際には、周"
     "辺機器をすべて取りはずしACアダプタのみ接続してください。\n・アップデートの際には、ネットワー"
     "クケーブルをはずしてください。\nPCカードをご使用の場合には、PCカードを取りはずしてください。"
     "\n・アップデート中に、スタンバイや休止状態に入れないでください。\n・アップデート中に、シャッ"
     "トダウンしないでください。\n・アップデートは、必ず「コンピュータの管理者」に所属する\nユーザ"
     "ー名でログオンした後に行ってください。\nまた、ユーザー名は、半角英数字で登録されている必要が"
     "あります。ユーザー名に\n全角文字をご使用の場合は、半角英数字のユーザー名で新規のアカウントを"
     "作成してください。"},
};
// The already-current text followed directly by the continue question; the blank after the line
// feed comes from the catalogue text.
const PerLanguage kAlreadyCurrent[] = {
    {0, "Your drive's Firmware is already the most updated !\n Do you wish to continue ?"},
    {1, "您的光碟機韌體已經是最新版本 !\n 您確定要繼續嗎 ?"},
    {2,
     "お客様のドライブのファームウェアはすでに最新バージョンになっています。 \n 継続しますか？ ?"},
};

// Warnings 1 and 3 leave out the third point and warning 2 includes it; every other part of the
// notice is the same.
TEST(CompositeTexts, ShortStartupNoticeHasTheThirdPointOnlyForWarning2) {
  for (const ShortNotice& n : kShortNotices)
    EXPECT_EQ(StartupNoticeShort(n.language, kModel, n.warning), n.text)
        << "language " << n.language << " warning " << n.warning;
  // Any warning value but 2 leaves the third point out.
  EXPECT_EQ(StartupNoticeShort(0, kModel, 3), kShortNotices[0].text);
  // The Japanese notice ends in a full-width question mark, a blank and "?".
  std::string ja = StartupNoticeShort(2, kModel, 1);
  // Five bytes are compared because the full-width mark takes three bytes in UTF-8.
  EXPECT_EQ(ja.substr(ja.size() - 5), "\xef\xbc\x9f ?");
}

TEST(CompositeTexts, NoMatchLongFormListsTheDetectedDrives) {
  for (const NoMatch& n : kNoMatch)
    EXPECT_EQ(NoMatchLongText(n.language, kModel, n.detected), n.text)
        << "language " << n.language << " drives \"" << n.detected << "\"";
}

// The visual-style setting picks the form. 0 gives the long form with the detected list, 1 gives
// the one-line kNoMatchShort text and ignores the list, and 2, 5 and 9 give an empty string.
TEST(CompositeTexts, NoMatchByVisualStyle) {
  EXPECT_EQ(NoMatchText(0, 0, kModel, ""), kNoMatch[1].text);
  EXPECT_EQ(NoMatchText(0, 1, kModel, "ignored"),
            "The DVD/CD Drive you use need not apply to this updating program.");
  EXPECT_EQ(NoMatchText(2, 1, kModel, ""),
            "お客様がご使用されているDVD/CDドライブは、本アップデートプログラムを適用しません。");
  for (int style : {2, 5, 9}) EXPECT_EQ(NoMatchText(0, style, kModel, "x"), "") << style;
}

TEST(CompositeTexts, LongNoticeAndAlreadyCurrent) {
  for (const PerLanguage& p : kLongNotice)
    EXPECT_EQ(StartupNoticeLong(p.language), p.text) << p.language;
  for (const PerLanguage& p : kAlreadyCurrent)
    EXPECT_EQ(AlreadyCurrentText(p.language), p.text) << p.language;
}

// In these cases the number of dots is the position modulo 10: 37 gives seven, 359 gives nine, and
// 10 and 20 give none.
TEST(CompositeTexts, ProgressAndPercentage) {
  struct Case {
    int language;
    int position;
    const char* text;
  } cases[] = {
      {0, 1, "Programming ."},
      {0, 10, "Programming "},
      {0, 37, "Programming ......."},
      {0, 359, "Programming ........."},
      {1, 4, "寫入快閃記憶體 ...."},
      {2, 3, "ファームウェアアップデートが実行中..."},  // no blank before the dots
      {2, 20, "ファームウェアアップデートが実行中"},
  };
  // The Japanese progress prefix has no trailing blank, unlike the English and Chinese ones, so
  // its dots follow the text directly.
  for (const Case& c : cases)
    EXPECT_EQ(ProgressText(c.language, c.position), c.text) << c.language << " " << c.position;
  // The full line is the prefix with ten dots; in Japanese it also has a blank before them, which
  // the progress prefix lacks.
  EXPECT_EQ(ProgressFullText(0), "Programming ..........");
  EXPECT_EQ(ProgressFullText(1), "寫入快閃記憶體 ..........");
  EXPECT_EQ(ProgressFullText(2), "ファームウェアアップデートが実行中 ..........");
  // 37 * 100 / 360 is 10 in integer arithmetic, so position 37 of 360 shows "10 %"; the number is
  // followed by a blank and the sign.
  EXPECT_EQ(PercentText(37 * 100 / 360), "10 %");
  EXPECT_EQ(PercentText(0), "0 %");
  EXPECT_EQ(PercentText(100), "100 %");
}

}  // namespace
}  // namespace tarvo
