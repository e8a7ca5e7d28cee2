#include "workflow/RunTarvo.h"

#include <exception>

#include "platform/ui/Application.h"
#include "workflow/TTarvoMain.h"

namespace tarvo {

void RunTarvo(platform::ui::Backend& frontEnd) {
  platform::ui::Application app(frontEnd);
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

}  // namespace tarvo
