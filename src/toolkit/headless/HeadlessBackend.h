// The front-end without a screen. It keeps the model only; a UserActor plays
// the user. Every visible change is recorded as transcript events when the
// application paints (that is, whenever it processes its messages), dialogs
// are recorded with the answer they got, and a dialog nobody expected, an
// action the window cannot take, or a window left waiting for a user who has
// nothing more to do ends the run: the failure is kept, the application is
// asked to terminate and FatalUiError is thrown. Text is measured with the
// fixed metric of TextMetric.h; the screen is 1024 x 768.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Trace.h"
#include "toolkit/Backend.h"
#include "toolkit/UserActor.h"

namespace tarvo::toolkit {

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(UserActor* actor = nullptr) : actor_(actor) {}

  void SetActor(UserActor* actor) { actor_ = actor; }
  // The first failure of the run; empty when there was none.
  const std::string& Failure() const { return failure_; }
  bool Failed() const { return !failure_.empty(); }

  Size MeasureText(std::string_view text, const Font& font) const override;
  Size ScreenSize() const override { return {1024, 768}; }

  void FormCreated(Form& form) override;
  void FormDestroyed(Form& form) override;
  void FormShown(Form& form) override { InvalidateForm(form); }
  void FormHidden(Form& form) override { InvalidateForm(form); }
  void InvalidateForm(Form& form) override;
  void Invalidate(Component& component) override;
  void Paint() override;

  MsgDlgButton RunMessageDialog(const MessageDialogRequest& request) override;
  int RunMessageBox(std::string_view text, std::string_view caption, std::uint32_t flags) override;
  void RunModalForm(Form& form) override;

  bool OfferInput(Application& app, bool busy) override;
  void DiscardPendingInput() override { enterRepeating_ = false; }
  void WaitForEvents(Application& app, std::int64_t deadlineNs) override;
  void Wake() override {}

 private:
  [[noreturn]] void Fail(const std::string& message);
  std::string Expectation() const;
  void Perform(Application& app, const UserAction& action);
  void EmitIfChanged(const void* object, int aspect, const platform::TraceLine& line);
  // The user's answer to a dialog; a repeating Enter answers before the user
  // is asked.
  std::optional<std::string> AnswerTo(const Prompt& prompt);

  UserActor* actor_;
  std::string failure_;
  std::vector<Form*> dirtyForms_;
  std::vector<Component*> dirty_;
  // Last recorded state per window, control and list, to record changes only.
  std::map<std::pair<const void*, int>, std::string> recorded_;
  // The answer "hold enter" presses Enter and keeps it down: the key repeats
  // into the next dialog unless the program discards pending input first.
  bool enterRepeating_ = false;
};

}  // namespace tarvo::toolkit
