// The drive list, the selected drive's labels, and closing the window.
#include "device/AtapiDevice.h"
#include "package/ConstraintCheck.h"
#include "records/DriveRecordText.h"
#include "toolkit/Application.h"
#include "toolkit/CaughtError.h"
#include "toolkit/Color.h"
#include "workflow/TTarvoMain.h"

namespace tarvo {

using namespace toolkit;

void TTarvoMain::FillDriveList() {
  AtapiDevice& master = *devices[0];
  cboDrives->ClearItems();
  detectedDrives.clear();
  char line[kDriveListLineSize];
  for (int i = 0; i < master.DriveCount(); ++i) {
    const DriveRecord* r = master.DriveAt(i);
    if (!r) continue;
    FormatDriveListLine(*r, line);
    detectedDrives += line;
    detectedDrives += '\n';
    cboDrives->AddItem(line);
  }
  CheckFirmwareConstraints();
  for (int i = 0; i < master.DriveCount(); ++i) {
    const DriveRecord* r = master.DriveAt(i);
    if (r && r->present != 0 && r->matched != 0) {
      cboDrives->SetItemIndex(i);
      break;
    }
  }
}

void TTarvoMain::CheckFirmwareConstraints() {
  AtapiDevice& master = *devices[0];
  tarvo::CheckFirmwareConstraints(block, settings, master.drives, master.DriveCount());
}

void TTarvoMain::cboDrivesChange(Object*) {
  // Whatever goes wrong here only leaves the labels as far as they got.
  try {
    // While an update runs the drive it was started for stays the selection:
    // a choice now is put back, so that neither a second update nor the
    // completion's re-identification can take another drive.
    if (updateBusy) {
      if (cboDrives->ItemIndex() != updateSelection) cboDrives->SetItemIndex(updateSelection);
      return;
    }
    const int s = cboDrives->ItemIndex();
    if (s == -1) return;
    AtapiDevice& master = *devices[0];
    master.OpenDrive(s);
    const DriveRecord* r = master.DriveAt(s);
    if (!r) return;
    if (r->matched == 0) {
      cmdUpdate->SetEnabled(false);
      lblNewFW->SetVisible(false);
      lblOldFW->SetVisible(false);
      lblTo->SetVisible(false);
      lblUpdateMsg->SetCaption(std::string(Msg(TextId::kNotAllowed)));
      lblUpdateMsg->SetFontColor(kMaroon);
      return;
    }
    cmdUpdate->SetEnabled(true);
    lblNewFW->SetVisible(true);
    lblOldFW->SetVisible(true);
    lblTo->SetVisible(true);
    lblUpdateMsg->SetCaption(std::string(Msg(TextId::kUpdateFrom)));
    lblUpdateMsg->SetFontColor(kBlack);
    lblTo->SetFontColor(kBlack);
    lblNewFW->SetCaption(std::string(block.NewFw(r->imageIndex + 1)));
    lblOldFW->SetCaption(r->revision);
  } catch (...) {
    LogCaughtError("the drive selection", "the labels stay as far as they got");
  }
}

bool TTarvoMain::SelectedDriveMatched() const {
  const DriveRecord* r = devices[0] ? devices[0]->DriveAt(cboDrives->ItemIndex()) : nullptr;
  return r && r->present != 0 && r->matched != 0;
}

void TTarvoMain::FormShow(Object*) {
  lblOldFW->SetLeft(lblUpdateMsg->Left() + lblUpdateMsg->Width() + 10);
  lblTo->SetLeft(lblOldFW->Left() + lblOldFW->Width() + 10);
  lblNewFW->SetLeft(lblTo->Left() + lblTo->Width() + 10);
  const int middle = lblUpdateMsg->Top() + lblUpdateMsg->Height() / 2;
  for (Label* label : {lblOldFW, lblTo, lblNewFW}) label->SetTop(middle - label->Height() / 2);
}

void TTarvoMain::cmdCloseClick(Object*) {
  App()->Terminate();
}

}  // namespace tarvo
