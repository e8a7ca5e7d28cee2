// Start-up: the construction of the main window, and its end.
#include <new>
#include <string>

#include "device/AtapiDevice.h"
#include "package/EmbeddedPackageBlock.h"
#include "package/LoadImages.h"
#include "platform/DeviceIo.h"
#include "platform/MessageBox.h"
#include "toolkit/Application.h"
#include "toolkit/MessageDialog.h"
#include "ui/Catalogue.h"
#include "ui/CompositeTexts.h"
#include "ui/MainWindowTexts.h"
#include "ui/TarvoMainLayout.h"
#include "workflow/TTarvoMain.h"

namespace tarvo {

using namespace toolkit;

namespace {
// In English only, whatever the package's language: the package that would
// name the language is the one in doubt.
constexpr std::string_view kDamagedPackageText =
    "The firmware package in this program is damaged. Nothing has been written to any drive.";
}  // namespace

TTarvoMain::TTarvoMain(Object* owner, CommandLineUpdate* commandLineUpdate)
    : Form(owner, TarvoMainLayout()),
      cboDrives(&Get<ComboBox>("cboDrives")),
      pbar(&Get<ProgressBar>("pbar")),
      Bevel1(&Get<Bevel>("Bevel1")),
      Label1(&Get<Label>("Label1")),
      lblMsg(&Get<Label>("lblMsg")),
      lblPercent(&Get<Label>("lblPercent")),
      tmr(&Get<Timer>("tmr")),
      lblNewFW(&Get<Label>("lblNewFW")),
      lblTo(&Get<Label>("lblTo")),
      lblUpdateMsg(&Get<Label>("lblUpdateMsg")),
      cmdUpdate(&Get<BitBtn>("cmdUpdate")),
      cmdClose(&Get<BitBtn>("cmdClose")),
      lblOldFW(&Get<Label>("lblOldFW")),
      commandLine(commandLineUpdate),
      block(EmbeddedPackageBlock()) {
  Connect<TTarvoMain>({
      {"cboDrivesChange", &TTarvoMain::cboDrivesChange},
      {"cmdUpdateClick", &TTarvoMain::cmdUpdateClick},
      {"cmdCloseClick", &TTarvoMain::cmdCloseClick},
      {"tmrTimer", &TTarvoMain::tmrTimer},
      {"FormShow", &TTarvoMain::FormShow},
      {"FormDestroy", &TTarvoMain::FormDestroy},
  });
  // Every element of devices starts empty.
  detectedDrives.clear();
  try {
    StartUp();
  } catch (const FatalUiError&) {
    // The front-end has ended the run and asked the application to
    // terminate. The window stays whole: workers started in automatic mode
    // still end through it before the application goes away.
  }
}

void TTarvoMain::StartUp() {
  SetCaption(std::string(block.WindowTitle()));
  settings = ReadSettings(block);
  LocalizeMainWindow(*this, settings.LANGUAGE);

  if (!CheckPackageImages()) return;
  lblMsg->SetCaption("");
  lblPercent->SetCaption(PercentText(0));
  pbar->SetPosition(0);

  if (!CreateMasterDevice()) return;
  FillDriveList();
  cboDrivesChange(nullptr);
  if (commandLine) {
    // The drives to write and the one question, instead of the window's.
    if (!ChooseCommandLineTargets()) return;
    if (!ConfirmCommandLineUpdate()) return;
  } else {
    if (!CheckMatchedDrives()) return;
    if (!AcceptStartupWarning()) return;
  }
  RemoveCloseFromWindowMenu();
  // The command line runs the automatic mode's procedure, whatever the
  // package's AUTOMODE says.
  if (settings.AUTOMODE != 0 || commandLine) cmdUpdateClick(nullptr);
}

// Job devices are normally gone with the completion; one left by an update
// that never started its workers goes with `devices`, before the master device
// (the last element goes first). Every worker has ended by now: the
// application waits for them before it destroys its forms.
TTarvoMain::~TTarvoMain() = default;

void TTarvoMain::FormDestroy(Object*) {
  devices[0].reset();
}

std::string_view TTarvoMain::Msg(TextId id) const {
  return tarvo::Text(id, settings.LANGUAGE);
}

// A damaged package (too many images, images outside the image area,
// overlapping, too short or in sizes the download refuses; or, once it
// carries digest records, an image without its record, an image or a header
// field that differs from what was packed) ends the program before any drive
// is scanned: nothing of it may reach a drive.
bool TTarvoMain::CheckPackageImages() {
  const ImageLoadResult load = LoadImages(block, settings);
  if (load.Usable()) return true;
  EndWithError(load.Empty() ? Msg(TextId::kNoFirmware) : kDamagedPackageText,
               ExitStatus::kNoPackage);
  return false;
}

void TTarvoMain::EndWithError(std::string_view text, ExitStatus status) {
  runStatus = status;
  MessageDlg(text, MsgDlgType::kError, {MsgDlgButton::kOk});
  App()->Terminate();
}

bool TTarvoMain::CreateMasterDevice() {
  // Not the throwing form: a device that cannot be made is the user's message.
  devices[0].reset(new (std::nothrow) AtapiDevice());
  TextId text = TextId::kCount;
  TextId caption = TextId::kCount;
  if (devices[0] == nullptr) {
    text = TextId::kDeviceInitFailed;
    caption = TextId::kDeviceInitFailedCaption;
    runStatus = ExitStatus::kNoDrive;
  } else if (devices[0]->lastOpenError == platform::kErrorAccessDenied) {
    text = TextId::kAccessDenied;
    caption = TextId::kAccessDeniedCaption;
    runStatus = ExitStatus::kAccessDenied;
  } else {
    return true;
  }
  platform::ShowMessageBox(std::string(Msg(text)), std::string(Msg(caption)),
                           platform::kMbOk | platform::kMbIconError);
  App()->Terminate();
  App()->ProcessMessages();
  return false;
}

bool TTarvoMain::CheckMatchedDrives() {
  const AtapiDevice& master = *devices[0];
  int matched = 0;
  for (int i = 0; i < master.DriveCount(); ++i) {
    const DriveRecord* r = master.DriveAt(i);
    if (r && r->present == 1 && r->matched == 1) ++matched;
  }
  if (matched > 0) return true;
  EndWithError(
      NoMatchText(settings.LANGUAGE, settings.VISUAL_STYLE, block.ModelText(), detectedDrives),
      ExitStatus::kNoDrive);
  return false;
}

bool TTarvoMain::AcceptStartupWarning() {
  ModalResult answer = ModalResult::kNone;
  ModalResult wanted = ModalResult::kNone;
  if (settings.VISUAL_STYLE == kStyleNotice &&
      (settings.WARNING == kWarningTwoPoints || settings.WARNING == kWarningThreePoints)) {
    answer = MessageDlg(StartupNoticeShort(settings.LANGUAGE, block.ModelText(), settings.WARNING),
                        MsgDlgType::kWarning, {MsgDlgButton::kYes, MsgDlgButton::kNo});
    wanted = ModalResult::kYes;
  } else if (settings.VISUAL_STYLE == kStyleChecklist) {
    answer = MessageDlg(StartupNoticeLong(settings.LANGUAGE), MsgDlgType::kWarning,
                        {MsgDlgButton::kOk, MsgDlgButton::kCancel});
    wanted = ModalResult::kOk;
  } else {
    return true;
  }
  if (answer == wanted) return true;
  App()->Terminate();
  return false;
}

// Without the separator and the Close entry the title bar offers no close
// box: the program ends through Close or the update's completion only.
void TTarvoMain::RemoveCloseFromWindowMenu() {
  if (WindowMenu* menu = GetSystemMenu(false)) {
    menu->RemoveByPosition(5);
    menu->RemoveByPosition(5);
  }
}

}  // namespace tarvo
