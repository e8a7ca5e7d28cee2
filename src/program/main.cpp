// Entry point of the real program: its platform context (the machine's drives,
// what powers the machine, the hold on sleep and shutdown while firmware is
// written, and the system log), the user's collation order, then the command
// line. Without arguments it is the interactive program: the front-end, the
// real restart, the main window and the message loop; the other uses (--help,
// --version, --list) open no window.
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>

#include "package/EmbeddedPackageBlock.h"
#include "platform/Collation.h"
#include "platform/Context.h"
#include "platform/MessageBox.h"
#include "platform/ParentConsole.h"
#include "platform/SystemDrives.h"
#include "toolkit/frontend/FrontEnd.h"
#include "toolkit/headless/HeadlessBackend.h"
#include "workflow/RunTarvo.h"
#include "workflow/TarvoCommandLine.h"

#if defined(_WIN32)
#include "platform/windows/EventLog.h"
#include "platform/windows/SystemPowerStatus.h"
#include "platform/windows/WindowsPower.h"
#else
#include "platform/linux/LogindInhibitor.h"
#include "platform/linux/SysfsPowerStatus.h"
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
  platform::UseSystemPower(platform::CurrentContext());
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
  platform::Context context;
  context.SetDeviceBackend(&drives);
  platform::UseSystemLog(context);
  platform::UseSystemPowerStatus(context);
  platform::UseSystemSleepInhibitor(context);
  const platform::ScopedContext inForce(context);
  platform::UseEnvironmentCollation();
  const CommandLineServices services{std::cout, std::cerr, RunInteractive,
                                     platform::kSystemDrivesAccessHint};
  return RunTarvoCommandLine(argc, argv, EmbeddedPackageBlock(), services);
}
