// What `tarvo --update` asks of the update procedure: the window's own
// procedure in its automatic mode, without a window. The workflow consults
// this record at the few places where the command line differs from the
// window: which drives are written, whether a drive that already has the new
// revision is written again, whether trays may be moved, and what the
// completion does instead of its dialogs.
#pragma once

#include <string>
#include <vector>

namespace tarvo {

struct UpdateRequest {
  // The drives named with --drive, as written ("/dev/sr0", "F:", "0-0-1-0");
  // empty: every drive the package's rules accept, in list order.
  std::vector<std::string> drives;
  // --yes: no question before the update.
  bool yes = false;
  // --force: a drive that already has the new revision is written again.
  bool force = false;
  // --eject: trays may be moved (an empty drive's open tray closed, a disc
  // handed out, the tray opened where the package's procedure opens it).
  bool eject = false;
  // --json: the result as one JSON document.
  bool json = false;
  // --restart: restart the machine once every target is updated, where the
  // package asks for a restart.
  bool restart = false;
  // --allow-battery: write even on a battery that is low or cannot be told.
  bool allowBattery = false;
};

}  // namespace tarvo
