// The progress display: driven by time alone while the workers download.
#include "toolkit/Application.h"
#include "ui/CompositeTexts.h"
#include "workflow/TTarvoMain.h"

namespace tarvo {

using namespace toolkit;

void TTarvoMain::tmrTimer(Object*) {
  if (commandLine) ShowCommandLineProgress();
  if (pbar->Position() == pbar->Max()) {
    lblMsg->SetCaption(ProgressFullText(settings.LANGUAGE));
    return;
  }
  pbar->StepIt();
  lblPercent->SetCaption(PercentText(pbar->Position() * 100 / pbar->Max()));
  lblMsg->SetCaption(ProgressText(settings.LANGUAGE, pbar->Position()));
}

}  // namespace tarvo
