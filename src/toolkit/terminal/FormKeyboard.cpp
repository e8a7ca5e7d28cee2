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

int DeclaredIndex(const Form& form, const Control& control) {
  const auto& all = form.Components();
  return static_cast<int>(std::find(all.begin(), all.end(), &control) - all.begin());
}

bool Contains(const std::vector<Control*>& stops, const Control* c) {
  return std::find(stops.begin(), stops.end(), c) != stops.end();
}

}  // namespace

int TabRank(const Form& form, const Control& control) {
  return control.TabOrder() >= 0 ? control.TabOrder() : DeclaredIndex(form, control);
}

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

std::vector<Control*> FormKeyboard::Stops() const {
  std::vector<Control*> stops;
  for (Component* c : form_->Components()) {
    auto* control = dynamic_cast<Control*>(c);
    if (!control || !control->Enabled() || !control->Showing()) continue;
    if (c->Kind() != ControlKind::kComboBox && c->Kind() != ControlKind::kBitBtn) continue;
    stops.push_back(control);
  }
  std::stable_sort(stops.begin(), stops.end(), [&](const Control* a, const Control* b) {
    return TabRank(*form_, *a) < TabRank(*form_, *b);
  });
  return stops;
}

Control* FormKeyboard::Focused() {
  const std::vector<Control*> stops = Stops();
  if (stops.empty()) {
    focused_ = nullptr;
    return nullptr;
  }
  if (focused_ && Contains(stops, focused_)) return focused_;
  if (focusRank_ < 0) {
    BitBtn* def = form_->DefaultButton();
    focused_ = def && Contains(stops, def) ? def : stops.front();
  } else {
    // The focused control went away: the next one in tab order takes over.
    auto next = std::find_if(stops.begin(), stops.end(),
                             [&](const Control* c) { return TabRank(*form_, *c) > focusRank_; });
    focused_ = next != stops.end() ? *next : stops.front();
  }
  focusRank_ = TabRank(*form_, *focused_);
  return focused_;
}

int FormKeyboard::Highlight() const {
  if (!popup_ || popup_->ItemCount() == 0) return -1;
  return std::clamp(highlight_, 0, popup_->ItemCount() - 1);
}

void FormKeyboard::Move(int direction) {
  Control* current = Focused();
  const std::vector<Control*> stops = Stops();
  if (!current || stops.empty()) return;
  const int n = static_cast<int>(stops.size());
  const int at = static_cast<int>(std::find(stops.begin(), stops.end(), current) - stops.begin());
  focused_ = stops[static_cast<std::size_t>(((at + direction) % n + n) % n)];
  focusRank_ = TabRank(*form_, *focused_);
}

void FormKeyboard::OpenPopup(ComboBox& list) {
  if (list.ItemCount() == 0) return;
  popup_ = &list;
  highlight_ = list.ItemIndex() >= 0 ? list.ItemIndex() : 0;
}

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

  if (popup_ && (!popup_->Enabled() || !popup_->Showing())) popup_ = nullptr;
  if (popup_) {
    const int last = popup_->ItemCount() - 1;
    switch (key.code) {
      case KeyCode::kUp:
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
      Move(+1);
      return {Kind::kRedraw};
    case KeyCode::kBackTab:
      Move(-1);
      return {Kind::kRedraw};
    case KeyCode::kLeft:
    case KeyCode::kRight:
      if (!button) return {};
      Move(key.code == KeyCode::kRight ? +1 : -1);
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
      if (list) {
        OpenPopup(*list);
        return {Kind::kRedraw};
      }
      if (button) return {Kind::kClick, button};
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
      if (key.ch >= 0x80) return {};
      const int wanted = std::tolower(static_cast<int>(key.ch));
      for (Control* c : Stops()) {
        auto* b = dynamic_cast<BitBtn*>(c);
        if (!b) continue;
        const ButtonText t = StripAccelerator(b->Caption());
        if (t.mark >= 0 && std::tolower(static_cast<unsigned char>(
                               t.text[static_cast<std::size_t>(t.mark)])) == wanted) {
          focused_ = b;
          focusRank_ = TabRank(*form_, *b);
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
