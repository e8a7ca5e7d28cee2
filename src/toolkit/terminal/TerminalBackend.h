// The terminal front-end of the toolkit: the same forms drawn with characters
// on the terminal the program runs in, worked with the keyboard. Forms and
// controls are placed by the fixed rule of CellGeometry.h, drawn by
// FormPainter, and the message dialogs by MessageDialogView; FormKeyboard
// keeps the focus. Every paint draws the whole screen into a Canvas and sends
// only the rows that changed. Texts are measured in display columns (wide
// East Asian characters take two), so labels size, wrap and clip as they
// show.
//
// The message loop waits in poll() on the terminal and on a pipe that
// Backend::Wake writes to, so worker threads reach the loop at once. The
// front-end runs in real time (a virtual clock would never advance while the
// loop waits on the terminal).
//
// A request to end the program (Ctrl-C, SIGTERM, SIGHUP, SIGQUIT, the
// terminal hanging up) is carried out at once, with the terminal restored,
// unless the program says it must wait (Application::EndRequestMustWait;
// this program: while firmware is written and until the drive has been asked
// about it): then the request is kept, a notice says so on the bottom line,
// and the program ends its run once the drive has answered; the outcome of
// each write (platform/OutcomeNotice.h) is printed on the restored terminal
// (ShowOutcome). See TerminalSession for the other ways out.
//
// A terminal smaller than the windows on show shows one line saying the size
// they need instead, and takes no keys, until it is large enough.
//
// The user's input on the forms, each dialog once it is on the screen, and
// held end requests are reported to the listener (a RecordingBackend records
// them); the front-end itself records nothing. Input in a person's place
// (TakeInput) answers a dialog by its buttons and acts on the forms' model,
// as the keys would.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/Backend.h"
#include "toolkit/terminal/Canvas.h"
#include "toolkit/terminal/FormKeyboard.h"
#include "toolkit/terminal/KeyDecoder.h"
#include "toolkit/terminal/MessageDialogView.h"
#include "toolkit/terminal/ScreenWriter.h"
#include "toolkit/terminal/TerminalSession.h"
#include "toolkit/terminal/Theme.h"

namespace tarvo::toolkit::terminal {

class TerminalBackend : public Backend {
 public:
  // Opens the terminal; throws std::runtime_error when there is none. The
  // screen changes at the first paint that has something to show.
  TerminalBackend();
  ~TerminalBackend() override;

  Size MeasureText(std::string_view text, const Font& font) const override;
  Size ScreenSize() const override;

  void FormCreated(Form& form) override;
  void FormDestroyed(Form& form) override;
  void FormShown(Form& form) override;
  void FormHidden(Form& form) override;
  void InvalidateForm(Form& form) override;
  void Invalidate(Component& component) override;
  void Paint() override;

  MsgDlgButton RunMessageDialog(const MessageDialogRequest& request) override;
  int RunMessageBox(std::string_view text, std::string_view caption, std::uint32_t flags) override;
  void RunModalForm(Form& form) override;

  bool OfferInput(Application& app, bool busy) override;
  void DiscardPendingInput() override;
  void WaitForEvents(Application& app, std::int64_t deadlineNs) override;
  void Wake() override;
  bool TakeInput(Application& app, const UserAction& input) override;
  void ShowOutcome(std::string_view outcome) override;
  [[noreturn]] void EndByKeptRequest(int sig) override;

 private:
  // Something on top of the main window that takes the keys: a modal form or
  // a message dialog.
  struct Layer {
    Form* form = nullptr;
    std::unique_ptr<FormKeyboard> keyboard;
    std::unique_ptr<MessageDialogView> dialog;
    int answer = -1;  // the dialog's button, once pressed
    // The dialog's buttons by name, and which Enter and Escape press (-1: none).
    std::vector<std::string> names;
    int defaultIndex = 0;
    int cancelIndex = -1;
  };
  class LayerGuard;

  FormKeyboard& KeyboardOf(Form& form);
  // Reads what the terminal sent, waiting up to timeoutMs.
  void ReadInput(int timeoutMs);
  void HandleKey(Application* app, const Key& key);
  void HandleFormKey(Application* app, Form& form, FormKeyboard& keyboard, Layer* layer,
                     const Key& key);
  // Runs a dialog layer until it has its answer.
  void RunDialog(Layer& layer);
  // One turn of a modal wait: the application's loop while it runs, else
  // painting, keys and waiting here.
  void Turn(Application* app);
  // Shows a kept end request on the bottom line while the end must wait;
  // carries it out once it need not.
  void CheckEnd();
  void PaintStatusLine(Canvas& canvas, Form* mainForm);

  TerminalSession session_;
  Theme theme_;
  ScreenWriter writer_;
  KeyDecoder decoder_;
  std::int64_t escapeSinceNs_ = -1;  // when a lone Escape began to wait
  std::vector<Form*> forms_;
  std::map<Form*, std::unique_ptr<FormKeyboard>> keyboards_;
  std::vector<Layer*> layers_;
  bool dirty_ = true;
  int heldSignal_ = 0;     // the end request the notice is about
  bool tooSmall_ = false;  // the terminal cannot show the windows whole
  bool finished_ = false;  // the outcome is shown: nothing is drawn any more
};

}  // namespace tarvo::toolkit::terminal
