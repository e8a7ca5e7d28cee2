// Entry point of the real program: the front-end, the machine's drives, the
// real restart and the user's collation order, then the main window and the
// message loop. It reads nothing from its command line.
#include <exception>
#include <memory>

#include "main/MachineDrives.h"
#include "platform/Collation.h"
#include "platform/DeviceIo.h"
#include "platform/frontend/FrontEnd.h"
#include "platform/ui/Application.h"
#include "workflow/TTarvoMain.h"

#if defined(_WIN32)
#include "platform/win32/real/WindowsPower.h"
#else
#include "platform/real/SystemdPower.h"
#endif

int main() {
  using namespace tarvo;
  std::unique_ptr<platform::ui::Backend> frontEnd = platform::CreateFrontEnd();
  std::unique_ptr<platform::DeviceBackend> drives = MachineDrives();
  platform::SetDeviceBackend(drives.get());
  platform::UseSystemPower();
  platform::UseEnvironmentCollation();
  {
    platform::ui::Application app(*frontEnd);
    try {
      app.Initialize();
      app.CreateForm<TTarvoMain>();
      app.Run();
    } catch (const platform::ui::FatalUiError&) {
      // The front-end has reported why it cannot go on.
    } catch (const std::exception& e) {
      app.ShowException(e.what());
    } catch (...) {
      app.ShowException("");
    }
  }
  platform::SetDeviceBackend(nullptr);
  return 0;
}
