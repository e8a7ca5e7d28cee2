/*
 * DumpForm writes a form as text. It writes three header lines from the form's getters and the
 * name of the control that takes the focus at open. Then DumpChildren walks the component list in
 * declared order, starting with the components that have no parent. It writes each one with
 * DumpControl and recurses into it one level deeper, so nested controls come out indented under
 * their parent. The bound events from the form's table come last, one per line.
 */
#include "toolkit/FormDump.h"

#include <sstream>

#include "toolkit/Bevel.h"
#include "toolkit/BitBtn.h"
#include "toolkit/ComboBox.h"
#include "toolkit/Form.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"
#include "toolkit/ProgressBar.h"
#include "toolkit/Timer.h"

namespace tarvo::toolkit {

namespace {

// A newline becomes backslash-n, and a quote or backslash gets a backslash in front, so a caption
// that reads a"b comes out as "a\"b" and each control stays on one line; other characters pass
// through unchanged.
std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\n')
      out += "\\n";
    else if (c == '"' || c == '\\')
      out += std::string("\\") + c;
    else
      out += c;
  }
  return out + "\"";
}

// Gives both the pixel height and the point size, then adds each style word only when it is set; a
// plain font ends with just charset and color.
std::string FontText(const Font& f) {
  std::string s = "font=" + Quoted(f.name) + " " + std::to_string(f.height) + "px/" +
                  std::to_string(f.SizePoints()) + "pt";
  if (f.style.bold) s += " bold";
  if (f.style.italic) s += " italic";
  if (f.style.underline) s += " underline";
  if (f.pitch == Pitch::kFixed) s += " fixed-pitch";
  s += " charset=" + std::to_string(f.charset) + " color=" + ColorName(f.color);
  return s;
}

std::string_view AlignmentName(Alignment a) {
  switch (a) {
    case Alignment::kLeft:
      return "left";
    case Alignment::kRight:
      return "right";
    case Alignment::kCenter:
      return "center";
  }
  // Reached only for a value that none of the listed cases matches; the other name functions below
  // fall back to "?" the same way.
  return "?";
}

std::string_view PositionName(FormPosition p) {
  switch (p) {
    case FormPosition::kDesigned:
      return "designed";
    case FormPosition::kScreenCenter:
      return "screen-center";
    case FormPosition::kOwnerFormCenter:
      return "owner-center";
  }
  return "?";
}

std::string_view BorderName(BorderStyle b) {
  switch (b) {
    case BorderStyle::kSizeable:
      return "sizeable";
    case BorderStyle::kSingle:
      return "single";
    case BorderStyle::kDialog:
      return "dialog";
    case BorderStyle::kNone:
      return "none";
  }
  return "?";
}

std::string_view EventName(EventKind e) {
  switch (e) {
    case EventKind::kClick:
      return "click";
    case EventKind::kChange:
      return "change";
    case EventKind::kTimer:
      return "timer";
    case EventKind::kShow:
      return "show";
    case EventKind::kDestroy:
      return "destroy";
  }
  return "?";
}

std::string PictureName(const Picture& p) {
  return p.Empty() ? "none" : std::string(p.name);
}

// A Timer ends its line right after its interval and enabled state, without geometry; every other
// component is read as a Control through the cast below.
void DumpControl(std::ostringstream& out, const Component& c, int depth) {
  // Two spaces per level: depth 1, under the "controls" heading, gives two spaces, and a child of
  // a group box at depth 2 gives four.
  std::string indent(2 * depth, ' ');
  out << indent << c.Name() << " " << ControlKindName(c.Kind());
  if (const auto* t = dynamic_cast<const Timer*>(&c)) {
    out << " interval=" << t->Interval() << (t->Enabled() ? " enabled" : " disabled") << "\n";
    return;
  }
  const auto& k = static_cast<const Control&>(c);
  // Written as left,top and then widthxheight, for example " 8,16 120x21", with the position
  // relative to the parent's client area.
  out << " " << k.Left() << "," << k.Top() << " " << k.Width() << "x" << k.Height();
  if (!k.Visible()) out << " hidden";
  if (!k.Enabled()) out << " disabled";
  // The kind decides which concrete class the control is cast to, so the kind and the class have
  // to agree.
  switch (c.Kind()) {
    case ControlKind::kLabel: {
      const auto& l = static_cast<const Label&>(k);
      out << " text=" << Quoted(l.Caption()) << " " << FontText(l.GetFont())
          << " align=" << AlignmentName(l.GetAlignment())
          << (l.AutoSize() ? " autosize" : " fixed-size") << (l.WordWrap() ? " wordwrap" : "");
      break;
    }
    case ControlKind::kComboBox: {
      const auto& b = static_cast<const ComboBox&>(k);
      out << " " << FontText(b.GetFont()) << " item-height=" << b.ItemHeight()
          << (b.Style() == ComboStyle::kDropDownList ? " drop-down-list" : " drop-down")
          << " lines=" << b.ItemCount() << " selected=" << b.ItemIndex();
      break;
    }
    case ControlKind::kProgressBar: {
      const auto& p = static_cast<const ProgressBar&>(k);
      out << " min=" << p.Min() << " max=" << p.Max() << " step=" << p.Step()
          << " position=" << p.Position() << (p.Smooth() ? " smooth" : " blocks");
      break;
    }
    case ControlKind::kBevel: {
      const auto& b = static_cast<const Bevel&>(k);
      out << (b.Shape() == BevelShape::kFrame ? " frame" : " box")
          << (b.Style() == BevelStyle::kLowered ? " lowered" : " raised");
      break;
    }
    case ControlKind::kGroupBox:
      out << " text=" << Quoted(k.Caption()) << " " << FontText(k.GetFont());
      break;
    case ControlKind::kImage:
      out << " picture=" << PictureName(static_cast<const Image&>(k).GetPicture());
      break;
    case ControlKind::kBitBtn: {
      const auto& b = static_cast<const BitBtn&>(k);
      out << " text=" << Quoted(b.Caption()) << " " << FontText(b.GetFont())
          << " kind=" << ButtonKindName(b.GetKind())
          << " result=" << ModalResultName(b.GetModalResult()) << (b.IsDefault() ? " default" : "")
          << (b.IsCancel() ? " cancel" : "") << " glyph=" << PictureName(b.Glyph());
      if (b.NumGlyphs() != 1) out << " states=" << b.NumGlyphs();
      break;
    }
    // Timers have already returned above, so this case only completes the switch.
    case ControlKind::kTimer:
      break;
  }
  // A tab order of -1 means declared order and is left out; only a tab order the design gives is
  // written.
  if (k.TabOrder() >= 0) out << " tab=" << k.TabOrder();
  // The hint is written only when it is not empty; "shown" follows only when the hint is set to
  // display.
  if (!k.Hint().empty()) out << " hint=" << Quoted(k.Hint()) << (k.ShowHint() ? " shown" : "");
  out << "\n";
}

// Each call scans the whole component list and keeps those whose parent is the given one, so
// declared order holds at every level. A component that is not a Control counts as having no
// parent and shows up only at the top level.
void DumpChildren(std::ostringstream& out, const Form& form, const Control* parent, int depth) {
  for (const Component* c : form.Components()) {
    const auto* k = dynamic_cast<const Control*>(c);
    const Control* p = k ? k->Parent() : nullptr;
    if (p != parent) continue;
    DumpControl(out, *c, depth);
    if (k) DumpChildren(out, form, k, depth + 1);
  }
}

}  // namespace

std::string DumpForm(const Form& f) {
  std::ostringstream out;
  const BorderIcons& icons = f.GetBorderIcons();
  out << "form " << f.ClassName() << " name=" << f.Name() << " caption=" << Quoted(f.Caption())
      << "\n";
  // The icons field always starts with "system-menu" or "none" and then adds the other boxes: all
  // three set gives "system-menu,minimize,maximize", and no menu with minimize only gives
  // "none,minimize".
  out << "  outer " << f.Width() << "x" << f.Height() << " client " << f.ClientWidth() << "x"
      << f.ClientHeight() << " position=" << PositionName(f.Position())
      << " border=" << BorderName(f.GetBorderStyle())
      << " icons=" << (icons.systemMenu ? "system-menu" : "none")
      << (icons.minimize ? ",minimize" : "") << (icons.maximize ? ",maximize" : "") << "\n";
  out << "  color=" << ColorName(f.GetColor()) << " " << FontText(f.GetFont())
      << " icon=" << PictureName(f.Icon()) << "\n";
  // Where the focus goes when the form opens: what Enter presses at first.
  const Control* first = f.FirstTabStop();
  // FirstTabStop may find no enabled, showing list or button, and then "none" is written.
  out << "  focus at open=" << (first ? first->Name() : std::string("none")) << "\n";
  out << "controls\n";
  DumpChildren(out, f, nullptr, 1);
  out << "events\n";
  // An event with an empty control name belongs to the form itself and is written under the form's
  // name, as "<form name>.show -> <handler>".
  for (const EventBinding& e : f.Events())
    out << "  " << (e.control.empty() ? f.Name() : std::string(e.control)) << "."
        << EventName(e.event) << " -> " << e.handler << "\n";
  return out.str();
}

}  // namespace tarvo::toolkit
