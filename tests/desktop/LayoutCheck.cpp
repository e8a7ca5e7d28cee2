/*
 * Implements LayoutDifferences. It finds the FLTK window for the form and compares its size with
 * the design's client area. It then walks each non-timer control in the design, comparing the
 * widget with the model and the model with the designed place, made absolute through the parents.
 * Auto-size labels are checked differently: against the size measured with the real font, and
 * against the edge their alignment keeps. Each difference becomes one readable line that starts
 * with the class name.
 */
#include "tests/desktop/LayoutCheck.h"

#include <cstdlib>

#include "toolkit/Control.h"
#include "toolkit/Label.h"
#include "toolkit/desktop/Fonts.h"
#include "toolkit/desktop/FormWindow.h"

namespace tarvo::test {

using namespace toolkit;

namespace {

// Formats a rectangle as "left,top widthxheight", for example {3, 4, 50, 13} becomes "3,4 50x13".
std::string Text(const Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.width) +
         "x" + std::to_string(r.height);
}

// The designed place in the form's client area, through the parents.
Rect DesignedClientBounds(const FormResource& design, const ControlResource& c) {
  // Adds each ancestor's left and top, found by name; a button at 5,5 inside a panel at 10,20 ends
  // at 15,25 with its own size.
  Rect r = c.bounds;
  for (std::string_view parent = c.parent; !parent.empty();) {
    const ControlResource* p = nullptr;
    for (const ControlResource& x : design.controls)
      if (x.name == parent) p = &x;
    // An unknown parent name ends the walk, keeping the offsets added so far.
    if (!p) break;
    r.left += p->bounds.left;
    r.top += p->bounds.top;
    parent = p->parent;
  }
  return r;
}

}  // namespace

std::vector<std::string> LayoutDifferences(desktop::FltkBackend& backend, const Form& form,
                                           const FormResource& design,
                                           const std::set<std::string>& placedByProgram) {
  std::vector<std::string> out;
  const std::string where = std::string(design.className) + ": ";
  desktop::FormWindow* window = backend.WindowOf(form);
  // Without a window nothing else can be compared, so this one line is the whole result.
  if (!window) return {where + "no window"};

  int frame = FrameWidth(design.borderStyle);
  int caption = design.borderStyle == BorderStyle::kNone ? 0 : kCaptionBarHeight;
  Size client = design.size;
  // The design's size is the outer size unless clientSize is set; for example, 400x300 with a
  // frame of 3 and a caption of 18 gives 394x276.
  if (!design.clientSize) client = {client.width - 2 * frame, client.height - 2 * frame - caption};
  if (window->w() != client.width || window->h() != client.height)
    out.push_back(where + "window " + std::to_string(window->w()) + "x" +
                  std::to_string(window->h()) + ", designed client area " +
                  std::to_string(client.width) + "x" + std::to_string(client.height));

  for (const ControlResource& c : design.controls) {
    // Timers are skipped: they are not checked for a widget or a place.
    if (c.kind == ControlKind::kTimer) continue;
    const std::string name(c.name);
    auto* model = dynamic_cast<const Control*>(form.FindComponent(c.name));
    Fl_Widget* widget = window->WidgetOf(c.name);
    // Either part missing gives one line, and the control's remaining checks are skipped.
    if (!model || !widget) {
      out.push_back(where + name + ": no widget");
      continue;
    }
    Rect drawn{widget->x(), widget->y(), widget->w(), widget->h()};
    Rect modelled = model->ClientBounds();
    if (drawn != modelled)
      out.push_back(where + name + ": drawn at " + Text(drawn) + ", model " + Text(modelled));
    // visible() returns a nonzero int rather than a bool, so it is normalised before the
    // comparison.
    if ((widget->visible() != 0) != model->Visible())
      out.push_back(where + name + ": shown " + std::to_string(widget->visible() != 0) +
                    ", model " + std::to_string(model->Visible()));

    Rect designed = DesignedClientBounds(design, c);
    const auto* label = dynamic_cast<const Label*>(model);
    // Controls that are not auto-size labels must sit exactly at their designed place.
    if (!label || !label->AutoSize()) {
      if (modelled != designed)
        out.push_back(where + name + ": at " + Text(modelled) + ", designed " + Text(designed));
      continue;
    }
    // Word-wrapped auto-size labels get no size or edge check at all.
    if (label->WordWrap()) continue;
    Size measured = desktop::MeasureText(label->Caption(), label->GetFont());
    if (modelled.width != measured.width || modelled.height != measured.height)
      out.push_back(where + name + ": " + Text(modelled) + " for \"" + label->Caption() +
                    "\", the font measures " + std::to_string(measured.width) + "x" +
                    std::to_string(measured.height));
    // Labels the program moves still get the size check above, but not the edge check.
    if (placedByProgram.count(name)) continue;
    // The top edge must always match; which horizontal edge must match depends on the alignment.
    bool kept = modelled.top == designed.top;
    switch (label->GetAlignment()) {
      case Alignment::kLeft:
        kept = kept && modelled.left == designed.left;
        break;
      case Alignment::kRight:
        // The right edge is left plus width, so a right-aligned label may grow leftwards.
        kept = kept && modelled.left + modelled.width == designed.left + designed.width;
        break;
      // 2*left+width is twice the centre, which avoids halving; for example, designed 10 wide 40
      // gives 60 and modelled 12 wide 37 gives 61, so the difference of 1 is within the limit of 4
      // (two pixels of centre).
      case Alignment::kCenter:
        // Each new text centres again from the last place, halving with
        // rounding: the centre may wander by a pixel or two.
        kept = kept && std::abs((2 * modelled.left + modelled.width) -
                                (2 * designed.left + designed.width)) <= 4;
        break;
    }
    if (!kept)
      out.push_back(where + name + ": at " + Text(modelled) + " lost its designed edge " +
                    Text(designed));
  }
  return out;
}

}  // namespace tarvo::test
