// Entry point of the real program: the machine's drives, the user's collation
// order and the system log, then the command line. Without arguments it is
// the interactive program: the front-end, the real restart, the main window
// and the message loop; the other uses (--help, --version, --list) open no
// window.
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>

#include "package/EmbeddedPackageBlock.h"
#include "platform/Collation.h"
#include "platform/DeviceIo.h"
#include "platform/MessageBox.h"
#include "platform/ParentConsole.h"
#include "platform/SystemDrives.h"
#include "toolkit/frontend/FrontEnd.h"
#include "toolkit/headless/HeadlessBackend.h"
#include "workflow/RunTarvo.h"
#include "workflow/TarvoCommandLine.h"

#if defined(_WIN32)
#include "platform/windows/EventLog.h"
#include "platform/windows/WindowsPower.h"
#else
#include "platform/linux/Syslog.h"
#include "platform/linux/SystemdPower.h"
#endif

namespace {

int RunInteractive() {
  using namespace tarvo;
  std::unique_ptr<toolkit::Backend> frontEnd;
  try {
    frontEnd = toolkit::CreateFrontEnd();
  } catch (const std::exception& e) {
    // No application yet to show it: the platform's plain box reports it.
    platform::ShowMessageBox(e.what(), "Tarvo", platform::kMbOk | platform::kMbIconError);
    return ToInt(ExitStatus::kInternalError);
  }
  platform::UseSystemPower();
  const ExitStatus status = RunTarvo(*frontEnd);
  // Without a screen nobody could answer; say at least what was to be shown.
  if (auto* headless = dynamic_cast<toolkit::HeadlessBackend*>(frontEnd.get());
      headless && headless->Failed())
    std::fprintf(stderr, "%s\n", headless->Failure().c_str());
  return ToInt(status);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tarvo;
  if (argc > 1) platform::UseParentConsole();
  platform::SystemDeviceBackend drives;
  platform::SetDeviceBackend(&drives);
  platform::UseEnvironmentCollation();
  platform::UseSystemLog();
  const CommandLineServices services{std::cout, std::cerr, RunInteractive,
                                     platform::kSystemDrivesAccessHint};
  const int status = RunTarvoCommandLine(argc, argv, EmbeddedPackageBlock(), services);
  platform::SetDeviceBackend(nullptr);
  return status;
}
