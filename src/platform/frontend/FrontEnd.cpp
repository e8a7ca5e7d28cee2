#include "platform/frontend/FrontEnd.h"

#include "platform/ui/HeadlessBackend.h"

namespace tarvo::platform {

std::unique_ptr<ui::Backend> CreateFrontEnd() {
  return std::make_unique<ui::HeadlessBackend>();
}

}  // namespace tarvo::platform
