// The completion of an update: results, re-identification, the report and
// the restart choice.
#include <memory>
#include <string>

#include "device/AtapiDevice.h"
#include "platform/ui/Application.h"
#include "platform/ui/Color.h"
#include "platform/ui/MessageDialog.h"
#include "ui/CompositeTexts.h"
#include "ui/TReboot.h"
#include "ui/TRebootZEMO.h"
#include "workflow/TTarvoMain.h"

namespace tarvo {

using namespace platform::ui;

namespace {
constexpr int kReidentifyReadySeconds = 30;
}  // namespace

void TTarvoMain::ParserTerminate(Object*) {
  --runningWorkers;
  if (runningWorkers != 0) return;
  // The procedure is still starting later jobs, whose devices are in use; it
  // completes the update itself once they have all been started.
  if (startingJobs) return;
  CompleteUpdate();
}

void TTarvoMain::CompleteUpdate() {
  tmr->SetEnabled(false);
  updateOk = 1;
  for (int j = 1; j <= jobCount; ++j) {
    if (devices[j] != nullptr && devices[j]->downloadResult != 0) updateOk = 0;
    delete devices[j];
    devices[j] = nullptr;
  }
  pbar->SetPosition(pbar->Max());
  lblPercent->SetCaption(PercentText(100));
  ShowStatusAndPaint(Msg(TextId::kInquiry));
  Reidentify();

  updateBusy = false;
  cmdUpdate->SetEnabled(true);
  cmdClose->SetEnabled(true);

  if (updateOk == 0) {
    MessageDlg(Msg(TextId::kUpdateFailed), MsgDlgType::kError, {MsgDlgButton::kOk});
    App()->Terminate();
    return;
  }
  lblMsg->SetFontColor(kNavy);
  lblMsg->SetCaption(std::string(Msg(TextId::kDone)));
  auto resetProgress = [this] {
    lblMsg->SetCaption("");
    cboDrivesChange(nullptr);
    lblPercent->SetCaption(PercentText(0));
    pbar->SetPosition(0);
  };
  if (settings.VISUAL_STYLE == 0) {
    MessageDlg(Msg(TextId::kUpdateSucceeded), MsgDlgType::kInformation, {MsgDlgButton::kOk});
    resetProgress();
    if (settings.REBOOT != 0) {
      ShowRestartDialog<TReboot>();
      App()->Terminate();
      return;
    }
  } else if (settings.VISUAL_STYLE == 1) {
    resetProgress();
    ShowRestartDialog<TRebootZEMO>();
    App()->Terminate();
    return;
  }
  if (settings.CLOSEAP != 0) App()->Terminate();
}

// Refreshes the drive records on the master device so that the list shows
// the new revisions; the outcome of each call does not change the result.
void TTarvoMain::Reidentify() {
  AtapiDevice& master = *devices[0];
  if (settings.AUTOMODE == 0) {
    const int s = cboDrives->ItemIndex();
    master.OpenDrive(s);
    master.WaitReady(kReidentifyReadySeconds);
    master.Reidentify();
    FillDriveList();
    cboDrives->SetItemIndex(s);
    return;
  }
  for (int i = 0; i < master.DriveCount(); ++i) {
    master.OpenDrive(i);
    master.WaitReady(kReidentifyReadySeconds);
    master.Reidentify();
  }
  FillDriveList();
}

template <class Dialog>
void TTarvoMain::ShowRestartDialog() {
  try {
    auto dialog = std::make_unique<Dialog>(this);
    dialog->Localize(settings.LANGUAGE);
    dialog->ShowModal();
  } catch (const FatalUiError&) {
    throw;  // the front-end cannot go on; not an error of the dialog
  } catch (...) {
  }
}

}  // namespace tarvo
