// Entry point of the real program: its platform context (the machine's drives,
// what powers the machine, the hold on sleep and shutdown while firmware is
// written, the system log and the real restart), the user's collation order,
// then the command line. Without arguments it is the interactive program: the
// front-end, the main window and the message loop; the other uses (--help,
// --version, --list, --update) open no window.
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "package/EmbeddedPackageBlock.h"
#include "platform/Collation.h"
#include "platform/Context.h"
#include "platform/MessageBox.h"
#include "platform/ParentConsole.h"
#include "platform/StandardStreams.h"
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

// The interactive program, or none when neither a display nor a terminal is
// there to ask the user (the front-end the platform chooses then has no
// screen): the command line then says what to run instead.
std::optional<int> RunInteractive() {
  using namespace tarvo;
  std::unique_ptr<toolkit::Backend> frontEnd;
  try {
    frontEnd = toolkit::CreateFrontEnd();
  } catch (const std::exception& e) {
    // No application yet to show it: the platform's plain box reports it.
    platform::ShowMessageBox(e.what(), "Tarvo", platform::kMbOk | platform::kMbIconError);
    return ToInt(ExitStatus::kInternalError);
  }
  if (dynamic_cast<toolkit::HeadlessBackend*>(frontEnd.get()) != nullptr) return std::nullopt;
  return ToInt(RunTarvo(*frontEnd));
}

std::optional<std::string> ReadAnswer() {
  std::string line;
  if (!std::getline(std::cin, line)) return std::nullopt;
  return line;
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
  // The real restart, for the window's restart dialogs and --update --restart.
  platform::UseSystemPower(context);
  const platform::ScopedContext inForce(context);
  platform::UseEnvironmentCollation();
  CommandLineServices services{std::cout, std::cerr, RunInteractive,
                               platform::kSystemDrivesAccessHint};
  services.terminal.canAsk = platform::StandardInputIsTerminal();
  services.terminal.readAnswer = ReadAnswer;
  services.terminal.liveProgress = platform::StandardErrorIsTerminal();
  return RunTarvoCommandLine(argc, argv, EmbeddedPackageBlock(), services);
}
