// Entry point of the real program: the front-end, the machine's drives, the
// real restart and the user's collation order, then the main window and the
// message loop. It reads nothing from its command line.
#include <cstdio>
#include <exception>
#include <memory>

#include "platform/Collation.h"
#include "platform/DeviceIo.h"
#include "platform/MessageBox.h"
#include "platform/SystemDrives.h"
#include "platform/frontend/FrontEnd.h"
#include "platform/ui/HeadlessBackend.h"
#include "workflow/RunTarvo.h"

#if defined(_WIN32)
#include "platform/win32/real/WindowsPower.h"
#else
#include "platform/real/SystemdPower.h"
#endif

int main() {
  using namespace tarvo;
  std::unique_ptr<platform::ui::Backend> frontEnd;
  try {
    frontEnd = platform::CreateFrontEnd();
  } catch (const std::exception& e) {
    // No application yet to show it: the platform's plain box reports it.
    platform::ShowMessageBox(e.what(), "Tarvo", platform::kMbOk | platform::kMbIconError);
    return ToInt(ExitStatus::kInternalError);
  }
  platform::SystemDeviceBackend drives;
  platform::SetDeviceBackend(&drives);
  platform::UseSystemPower();
  platform::UseEnvironmentCollation();
  const ExitStatus status = RunTarvo(*frontEnd);
  // Without a screen nobody could answer; say at least what was to be shown.
  if (auto* headless = dynamic_cast<platform::ui::HeadlessBackend*>(frontEnd.get());
      headless && headless->Failed())
    std::fprintf(stderr, "%s\n", headless->Failure().c_str());
  platform::SetDeviceBackend(nullptr);
  return ToInt(status);
}
