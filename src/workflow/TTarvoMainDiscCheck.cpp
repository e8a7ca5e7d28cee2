// The pre-flight steps that talk to the user: the disc and tray check of
// visual style 0 and the confirmation of visual style 1.
#include <memory>
#include <string>

#include "device/AtapiDevice.h"
#include "device/SenseCodes.h"
#include "toolkit/Application.h"
#include "toolkit/CaughtError.h"
#include "toolkit/MessageDialog.h"
#include "ui/TUpdateCfm.h"
#include "workflow/TTarvoMain.h"

namespace tarvo {

using namespace toolkit;

namespace {
constexpr int kReadyLimitSeconds = 120;
// How often the check examines the drive before it gives up. Each pass after
// the first follows one round of corrections (the tray moved, the user told
// what to do), so a person gets four rounds to take a disc out or push the
// tray in; a drive that never becomes ready or never lets its disc go does
// not keep the program asking for ever.
constexpr int kCheckPasses = 5;
}  // namespace

// Loops until the drive reports no medium and a closed tray, at most
// kCheckPasses times. kSkipJob when it never did: the job is not started and
// nothing is written to the drive. kStopUpdate when the program is asked to
// end meanwhile (Close, or an end request kept while other jobs write): the
// job is not started either. Closing can only be asked for where the check
// processes messages or shows a dialog, and from then on it shows nothing
// more and leaves the tray alone.
TTarvoMain::PreFlightResult TTarvoMain::RunDiscTrayCheck(AtapiDevice& d) {
  const auto ending = [this] { return App()->Terminated() || App()->EndRequestPending() != 0; };
  if (ending()) return PreFlightResult::kStopUpdate;
  // Shown once: the passes after a correction keep the last status text.
  ShowStatus(Msg(TextId::kCheckDiscTray));
  for (int pass = 1;; ++pass) {
    const bool noMedium = d.WaitReadyNoMedium();
    if (noMedium && !d.IsTrayOpen()) return PreFlightResult::kStart;
    if (pass == kCheckPasses) return PreFlightResult::kSkipJob;
    if (!noMedium) {
      ShowStatusAndPaint(Msg(TextId::kTrayOut));
      if (ending()) return PreFlightResult::kStopUpdate;
      d.EjectTray();
      d.WaitReady(kReadyLimitSeconds);
      const TextId warning = d.SenseIs(sense::kNotReady, sense::kMediumNotPresent)
                                 ? TextId::kRemoveDisc
                                 : TextId::kDiscLocked;
      MessageDlg(Msg(warning), MsgDlgType::kWarning, {MsgDlgButton::kOk});
      if (ending()) return PreFlightResult::kStopUpdate;
    }
    ShowStatusAndPaint(Msg(TextId::kTrayIn));
    if (ending()) return PreFlightResult::kStopUpdate;
    d.LoadTray();
    ShowStatusAndPaint(Msg(TextId::kWaitingReady));
    if (ending()) return PreFlightResult::kStopUpdate;
    d.WaitReady(kReadyLimitSeconds);
    if (d.IsTrayOpen()) {
      MessageDlg(Msg(TextId::kPushTrayIn), MsgDlgType::kWarning, {MsgDlgButton::kOk});
      if (ending()) return PreFlightResult::kStopUpdate;
    }
  }
}

// Shows the confirmation dialog for a drive and its image; true when the
// user confirmed.
bool TTarvoMain::ConfirmUpdate(int drive, int image) {
  std::uint8_t proceed = 1;
  try {
    auto dialog = std::make_unique<TUpdateCfm>(this);
    dialog->SetAnswerTarget(&proceed);
    dialog->lblNewFW->SetCaption(std::string(block.NewFw(image + 1)));
    dialog->lblOldFW->SetCaption(devices[0]->DriveAt(drive)->revision);
    dialog->Localize(settings.LANGUAGE);
    dialog->ShowModal();
  } catch (const FatalUiError&) {
    throw;  // the front-end cannot go on; not an error of the dialog
  } catch (...) {
    LogCaughtError("the update confirmation dialog", "its answer stays as it was");
  }
  return proceed != 0;
}

}  // namespace tarvo
