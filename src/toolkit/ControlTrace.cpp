/*
 * Builds transcript lines for controls, lists and windows with platform::TraceLine, chaining named
 * fields in a fixed order. Control events put kind-specific fields first, then the common
 * visibility, enabled and bounds fields.
 */
#include "toolkit/ControlTrace.h"

#include "toolkit/ComboBox.h"
#include "toolkit/Form.h"
#include "toolkit/ProgressBar.h"

namespace tarvo::toolkit {

namespace {

void AddBounds(platform::TraceLine& t, const Rect& r) {
  t.Int("left", r.left).Int("top", r.top).Int("width", r.width).Int("height", r.height);
}

}  // namespace

std::optional<platform::TraceLine> ControlEvent(const Component& component) {
  const auto* c = dynamic_cast<const Control*>(&component);
  // A component that is not a Control gives no line.
  if (!c) return std::nullopt;
  platform::TraceLine t("control");
  t.Str("form", c->OwnerForm().ClassName()).Str("name", c->Name());
  switch (c->Kind()) {
    case ControlKind::kLabel:
    case ControlKind::kBitBtn:
    case ControlKind::kGroupBox:
      t.Str("text", c->Caption()).Str("color", ColorName(c->GetFont().color));
      break;
    case ControlKind::kProgressBar: {
      // The cast relies on the kind, since Form::Build makes every kProgressBar resource into a
      // ProgressBar.
      const auto& p = static_cast<const ProgressBar&>(*c);
      t.Int("position", p.Position()).Int("min", p.Min()).Int("max", p.Max());
      break;
    }
    default:
      break;
  }
  t.Bool("visible", c->Visible()).Bool("enabled", c->Enabled());
  // These are the control's own bounds, relative to its parent, not the ClientBounds position in
  // the form.
  AddBounds(t, c->Bounds());
  return t;
}

platform::TraceLine ListEvent(const ComboBox& list) {
  platform::TraceLine t("list");
  t.Raw("lines", JsonStrings(list.Items()))
      .Int("selected", list.ItemIndex())
      .Str("form", list.OwnerForm().ClassName())
      .Str("name", list.Name());
  return t;
}

platform::TraceLine WindowEvent(const Form& form) {
  platform::TraceLine t("window");
  t.Str("form", form.ClassName()).Str("caption", form.Caption()).Bool("visible", form.Visible());
  // The form's outer bounds, including the frame and caption bar.
  AddBounds(t, {form.Left(), form.Top(), form.Width(), form.Height()});
  return t;
}

std::string JsonStrings(const std::vector<std::string>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Puts a comma before every item but the first, so two items give [a,b] with each quoted by
    // Quote, and no items give [].
    if (i) out += ',';
    out += platform::TraceLine::Quote(items[i]);
  }
  return out + "]";
}

}  // namespace tarvo::toolkit
