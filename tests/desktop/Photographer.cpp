/*
 * Implements Photographer, a UserActor that sits in front of the user it follows. At each prompt
 * and each turn it first takes any pictures due, then hands the question to the followed actor,
 * answering nothing when there is none. Take captures either a form's window or the shown message
 * window. For a form it also records the layout check against its registered design and each
 * control's place and caption; for a message window it records the button captions. Each shot is
 * written as a PNG when a folder is set and kept in shots_. Queued main-window shots fire once, at
 * the first turn whose predicate holds.
 */
#include "tests/desktop/Photographer.h"

#include <gtest/gtest.h>

#include "tests/desktop/LayoutCheck.h"
#include "tests/desktop/PngFile.h"
#include "toolkit/Application.h"
#include "toolkit/Control.h"
#include "toolkit/desktop/ButtonWidget.h"
#include "toolkit/desktop/FormWindow.h"
#include "toolkit/desktop/MessageWindow.h"

namespace tarvo::test {

using namespace toolkit;

Photographer::Photographer(desktop::FltkBackend& backend, std::string folder, std::string prefix)
    : backend_(backend), folder_(std::move(folder)), prefix_(std::move(prefix)) {}

void Photographer::AddDesign(const FormResource& design, std::set<std::string> placedByProgram) {
  // Keyed by class name, so a second design for the same class replaces the first; the resource is
  // kept by pointer and read in Take, so it must outlive the photographer.
  designs_[std::string(design.className)] = {&design, std::move(placedByProgram)};
}

void Photographer::ShootMainWindow(std::string name, std::function<bool(const Form&, bool)> when) {
  // Queued; removed from pending_ once its picture is taken.
  pending_.push_back({std::move(name), std::move(when)});
}

void Photographer::Take(std::string name, const Form* form) {
  Shot shot;
  // Find builds the same prefixed name to look a shot up.
  shot.name = prefix_ + "-" + name;
  if (form) {
    desktop::FormWindow* window = backend_.WindowOf(*form);
    // A missing window fails the test and records no shot.
    if (!window) {
      ADD_FAILURE() << "no window for " << form->ClassName();
      return;
    }
    shot.image = desktop::CaptureWindow(*window);
    auto design = designs_.find(form->ClassName());
    // Forms with no registered design get no layout check, so their layoutDifferences stay empty.
    if (design != designs_.end())
      shot.layoutDifferences = LayoutDifferences(backend_, *form, *design->second.resource,
                                                 design->second.placedByProgram);
    for (const Component* c : form->Components()) {
      if (const auto* control = dynamic_cast<const Control*>(c)) {
        shot.bounds[c->Name()] = control->ClientBounds();
        shot.texts[c->Name()] = control->Caption();
      }
    }
  } else if (desktop::MessageWindow* message = backend_.ShownMessageWindow()) {
    shot.image = desktop::CaptureWindow(*message);
    for (int i = 0; i < message->ButtonCount(); ++i)
      shot.buttons.push_back(message->Button(i)->Caption().text);
  } else {
    ADD_FAILURE() << "nothing to take a picture of for " << name;
    return;
  }
  // With an empty folder the shot is kept in memory only.
  if (!folder_.empty()) WritePng(folder_ + "/" + shot.name + ".png", shot.image);
  shots_.push_back(std::move(shot));
}

std::optional<std::string> Photographer::Answer(const Prompt& prompt) {
  if (prompt.kind == Prompt::Kind::kForm) {
    // A form prompt is pictured as the currently shown modal form; if there is none, Take falls
    // through to the message window.
    Take(prompt.form, backend_.ShownModalForm());
  } else {
    // Dialogs are counted per kind, so repeats are named "Error", "Error2", "Error3" and so on.
    int n = ++dialogCount_[prompt.dialogKind];
    Take(prompt.dialogKind + (n > 1 ? std::to_string(n) : ""), nullptr);
  }
  // The picture is taken before the answer, so it shows the dialog as it appeared.
  return user_ ? user_->Answer(prompt) : std::nullopt;
}

std::optional<UserAction> Photographer::NextAction(const Moment& moment) {
  Application* app = Application::Current();
  Form* main = app ? app->MainForm() : nullptr;
  // Only a visible main form is pictured; erase returns the next iterator, so several queued shots
  // can fire in one turn.
  if (main && main->Visible()) {
    for (auto it = pending_.begin(); it != pending_.end();) {
      if (it->when(*main, moment.busy)) {
        Take(it->name, main);
        it = pending_.erase(it);
      } else {
        ++it;
      }
    }
  }
  return user_ ? user_->NextAction(moment) : std::nullopt;
}

std::string Photographer::Expectation() const {
  return user_ ? user_->Expectation() : std::string();
}

const Shot* Photographer::Find(const std::string& name) const {
  // The first shot with that name is returned.
  for (const Shot& s : shots_)
    if (s.name == prefix_ + "-" + name) return &s;
  ADD_FAILURE() << "no picture " << prefix_ << "-" << name;
  return nullptr;
}

}  // namespace tarvo::test
