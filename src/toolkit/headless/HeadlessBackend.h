// The front-end without a screen. It keeps the model only: it draws nothing
// and no person's input ever arrives. Someone may play the user in a
// person's place (RecordingBackend with a UserActor): each dialog is offered
// to them as it appears (FrontEndListener::DialogShown), and what they give
// (TakeInput) is carried out on the model at once. A dialog nobody answers,
// or a window left waiting while no timer, worker or message could change
// anything, ends the run: the failure is kept, an "error" event recorded,
// the application asked to terminate and FatalUiError thrown. Text is
// measured with the fixed metric of TextMetric.h; the screen is 1024 x 768.
#pragma once

#include <optional>
#include <string>

#include "toolkit/Backend.h"

namespace tarvo::toolkit {

class HeadlessBackend : public Backend {
 public:
  // The first failure of the run; empty when there was none.
  const std::string& Failure() const { return failure_; }
  bool Failed() const { return !failure_.empty(); }

  Size MeasureText(std::string_view text, const Font& font) const override;
  Size ScreenSize() const override { return {1024, 768}; }

  void FormCreated(Form&) override {}
  void FormDestroyed(Form&) override {}
  void FormShown(Form&) override {}
  void FormHidden(Form&) override {}
  void InvalidateForm(Form&) override {}
  void Invalidate(Component&) override {}
  void Paint() override {}

  MsgDlgButton RunMessageDialog(const MessageDialogRequest& request) override;
  int RunMessageBox(std::string_view text, std::string_view caption, std::uint32_t flags) override;
  void RunModalForm(Form& form) override;

  bool OfferInput(Application& app, bool busy) override;
  void WaitForEvents(Application& app, std::int64_t deadlineNs) override;
  void Wake() override {}
  bool TakeInput(Application& app, const UserAction& input) override;

 private:
  [[noreturn]] void Fail(const std::string& message);

  std::string failure_;
  // The modal part waiting for its answer: a message dialog and the button
  // given to it, or a modal form.
  const MessageDialogRequest* dialog_ = nullptr;
  std::optional<MsgDlgButton> pressed_;
  Form* modalForm_ = nullptr;
};

}  // namespace tarvo::toolkit
