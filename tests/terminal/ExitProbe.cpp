// A small program for the tmux test of the terminal's restoration: it puts a
// window on the terminal, waits for Enter (or Ctrl-C), and then leaves the way
// its argument names: return, exit, throw, abort, segv or sigterm.
#include <sys/mman.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "toolkit/Application.h"
#include "toolkit/Form.h"
#include "toolkit/terminal/TerminalFrontEnd.h"

namespace {

using namespace tarvo::toolkit;

const FormResource& ProbeLayout() {
  static const FormResource layout = [] {
    FormResource f{
        .className = "TProbe",
        .name = "Probe",
        .caption = "Exit probe",
        .size = {300, 100},
        .position = FormPosition::kScreenCenter,
        .borderStyle = BorderStyle::kSingle,
    };
    f.controls = {
        {.kind = ControlKind::kLabel,
         .name = "lblRunning",
         .bounds = {12, 12, 200, 13},
         .caption = "Probe is running"},
        {.kind = ControlKind::kBitBtn,
         .name = "cmdLeave",
         .bounds = {100, 44, 96, 25},
         .caption = "Leave",
         .buttonKind = ButtonKind::kOk},
    };
    f.events = {{"cmdLeave", EventKind::kClick, "cmdLeaveClick"}};
    return f;
  }();
  return layout;
}

class TProbe : public Form {
 public:
  explicit TProbe(Object* owner) : Form(owner, ProbeLayout()) {
    Connect<TProbe>({{"cmdLeaveClick", &TProbe::cmdLeaveClick}});
  }
  void cmdLeaveClick(Object*) { App()->Terminate(); }
};

}  // namespace

int main(int argc, char** argv) {
  const std::string how = argc > 1 ? argv[1] : "return";
  std::unique_ptr<Backend> frontEnd = tarvo::toolkit::CreateTerminalFrontEnd();
  Application app(*frontEnd);
  app.CreateForm<TProbe>();
  app.Run();
  // Still on the alternate screen: leave from here.
  if (how == "exit") std::exit(3);
  if (how == "throw") throw std::runtime_error("probe: left by an exception");
  if (how == "abort") std::abort();
  if (how == "segv") {
    // A store to a read-only page: a real fault, which no sanitizer check
    // catches before the hardware does.
    void* page = ::mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (page != MAP_FAILED) *static_cast<volatile int*>(page) = 1;
  }
  if (how == "sigterm") std::raise(SIGTERM);
  return 0;
}
