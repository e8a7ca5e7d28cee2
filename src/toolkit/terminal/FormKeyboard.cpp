/*
 * Turns decoded keys into FormCommands for one form. The focus is read from the form; the only
 * state kept here is an open drop-down pop-up, meaning which list it belongs to and its
 * highlighted line. HandleKey first offers the key to the open pop-up, and Tab and Shift-Tab close
 * it and then go on to move the focus. Otherwise the key acts on the focused list or button, or on
 * the form as a whole. The only model change made here is the focus; a choice or a click goes back
 * to the caller as a command.
 */
#include "toolkit/terminal/FormKeyboard.h"

#include <algorithm>
#include <cctype>

#include "toolkit/BitBtn.h"
#include "toolkit/ComboBox.h"
#include "toolkit/Form.h"

namespace tarvo::toolkit::terminal {

namespace {

// Lines a page key moves in the open list.
constexpr int kPage = 8;

}  // namespace

// Walks the caption byte by byte. "&&" gives one '&', the first lone '&' records the byte offset
// in the stripped text of the character after it, and later lone '&'s are dropped without marking.
// For example, "Sa&ve && &Quit" gives text "Save & Quit" with mark 2.
ButtonText StripAccelerator(std::string_view caption) {
  ButtonText out;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] != '&') {
      out.text += caption[i];
      continue;
    }
    if (i + 1 >= caption.size()) break;  // a '&' at the end marks nothing
    if (caption[i + 1] == '&') {
      out.text += '&';
      ++i;
    } else if (out.mark < 0) {
      out.mark = static_cast<int>(out.text.size());
    }
  }
  return out;
}

FormKeyboard::FormKeyboard(Form& form) : form_(&form) {}

Control* FormKeyboard::Focused() const {
  return form_->ActiveControl();
}

// Clamps instead of returning highlight_ as stored, so a stored line beyond the current item count
// reads as the last line; -1 means no pop-up or an empty list.
int FormKeyboard::Highlight() const {
  if (!popup_ || popup_->ItemCount() == 0) return -1;
  return std::clamp(highlight_, 0, popup_->ItemCount() - 1);
}

// An empty list never opens, so an open pop-up starts with at least one line. The highlight starts
// on the chosen line, or on the first line when none is chosen.
void FormKeyboard::OpenPopup(ComboBox& list) {
  if (list.ItemCount() == 0) return;
  popup_ = &list;
  highlight_ = list.ItemIndex() >= 0 ? list.ItemIndex() : 0;
}

// The list is read before popup_ is cleared. Choosing the line that is already chosen only
// redraws, so the caller never gets a select that leaves the value unchanged.
FormCommand FormKeyboard::ChooseInPopup() {
  ComboBox* list = popup_;
  const int line = Highlight();
  popup_ = nullptr;
  if (line >= 0 && line != list->ItemIndex()) return {FormCommand::Kind::kSelect, list, line};
  return {FormCommand::Kind::kRedraw};
}

FormCommand FormKeyboard::HandleKey(const Key& key) {
  using Kind = FormCommand::Kind;
  const bool space = key.code == KeyCode::kChar && key.ch == U' ';

  // A pop-up whose list has become disabled or hidden is dropped first, so the key goes to the
  // form instead.
  if (popup_ && (!popup_->Enabled() || !popup_->Showing())) popup_ = nullptr;
  if (popup_) {
    const int last = popup_->ItemCount() - 1;
    switch (key.code) {
      case KeyCode::kUp:
        // Steps from the clamped line, so a stale highlight past the end moves up from the last
        // line.
        highlight_ = std::max(0, Highlight() - 1);
        return {Kind::kRedraw};
      case KeyCode::kDown:
        highlight_ = std::min(last, Highlight() + 1);
        return {Kind::kRedraw};
      case KeyCode::kHome:
        highlight_ = 0;
        return {Kind::kRedraw};
      case KeyCode::kEnd:
        highlight_ = last;
        return {Kind::kRedraw};
      case KeyCode::kPageUp:
        highlight_ = std::max(0, Highlight() - kPage);
        return {Kind::kRedraw};
      case KeyCode::kPageDown:
        highlight_ = std::min(last, Highlight() + kPage);
        return {Kind::kRedraw};
      case KeyCode::kEnter:
        return ChooseInPopup();
      case KeyCode::kEscape:
        popup_ = nullptr;
        return {Kind::kRedraw};
      case KeyCode::kTab:
      case KeyCode::kBackTab:
        popup_ = nullptr;
        break;  // and move on as Tab does
      // While the pop-up is open, other keys are swallowed, except Space, which chooses like
      // Enter.
      default:
        if (space) return ChooseInPopup();
        return {};
    }
  }

  Control* focused = Focused();
  auto* list = dynamic_cast<ComboBox*>(focused);
  auto* button = dynamic_cast<BitBtn*>(focused);
  switch (key.code) {
    case KeyCode::kTab:
      form_->SelectNext(true);
      return {Kind::kRedraw};
    case KeyCode::kBackTab:
      form_->SelectNext(false);
      return {Kind::kRedraw};
    case KeyCode::kLeft:
    case KeyCode::kRight:
      if (!button) return {};
      form_->SelectNext(key.code == KeyCode::kRight);
      return {Kind::kRedraw};
    case KeyCode::kUp:
    case KeyCode::kDown: {
      if (!list) return {};
      if (key.alt && key.code == KeyCode::kDown) {
        OpenPopup(*list);
        return {Kind::kRedraw};
      }
      const int step = key.code == KeyCode::kDown ? 1 : -1;
      const int line = list->ItemIndex() < 0 ? 0 : list->ItemIndex() + step;
      if (line < 0 || line >= list->ItemCount() || line == list->ItemIndex()) return {};
      return {Kind::kSelect, list, line};
    }
    case KeyCode::kF4:
      if (!list) return {};
      OpenPopup(*list);
      return {Kind::kRedraw};
    case KeyCode::kEnter:
      if (button) return {Kind::kClick, button};
      // On the list Enter is the form's, as on the desktop; where the form
      // has no default button to press, it opens the list instead.
      if (list && !form_->DefaultButton()) {
        OpenPopup(*list);
        return {Kind::kRedraw};
      }
      return {Kind::kEnter};
    case KeyCode::kEscape:
      return {Kind::kEscape};
    case KeyCode::kChar: {
      if (space) {
        if (list) {
          OpenPopup(*list);
          return {Kind::kRedraw};
        }
        if (button) return {Kind::kClick, button};
        return {};
      }
      // Accelerators match only ASCII characters. Tab stops are searched in order, and the first
      // button whose marked byte matches without regard to case is focused and then clicked.
      if (key.ch >= 0x80) return {};
      const int wanted = std::tolower(static_cast<int>(key.ch));
      for (Control* c : form_->TabStops()) {
        auto* b = dynamic_cast<BitBtn*>(c);
        if (!b) continue;
        const ButtonText t = StripAccelerator(b->Caption());
        if (t.mark >= 0 && std::tolower(static_cast<unsigned char>(
                               t.text[static_cast<std::size_t>(t.mark)])) == wanted) {
          form_->SetActiveControl(b);
          return {Kind::kClick, b};
        }
      }
      return {};
    }
    default:
      return {};
  }
}

}  // namespace tarvo::toolkit::terminal
