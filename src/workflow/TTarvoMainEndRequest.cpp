// The completion and a request to end the program that came while the
// firmware was written: it waited for the write and for the drives' word,
// and is carried out once they have answered.
#include "device/AtapiDevice.h"
#include "toolkit/Application.h"
#include "workflow/TTarvoMain.h"
#include "workflow/UpdateLog.h"
#include "workflow/WriteOutcomeHold.h"

namespace tarvo {

void TTarvoMain::NoteConfirmedJobs() {
  const AtapiDevice& master = *devices[0];
  for (int j = 1; j <= jobCount; ++j) {
    const UpdateJob& job = jobs[j];
    if (!job.confirmed) continue;
    if (const DriveRecord* r = master.DriveAt(job.drive))
      NoteUpdateConfirmed(*r, block, job.image + 1, job.revisionBefore);
  }
}

bool TTarvoMain::EndOnHeldRequest() {
  // Taken before the hold ends, so that the loop does not carry the request
  // out by its signal in between.
  const int request = App()->TakeEndRequest();
  WriteOutcomeHold::End();
  if (request == 0) return false;
  // The program's run ends with what the drives confirmed (RunTarvo shows
  // it); no success box, no restart dialog.
  runStatus = updateOk ? ExitStatus::kOk : ExitStatus::kUpdateFailed;
  App()->Terminate();
  return true;
}

}  // namespace tarvo
