/*
 * Lays a form out in terminal cells and paints it into a Canvas. PlaceForm chooses the outer and
 * client rectangles. ControlCells converts each control's client bounds to cells and offsets them
 * by the client origin, and ClipOf limits each control to the client area and the interior of
 * every enclosing parent. PaintForm fills the frame and client face, stable-sorts the showing
 * controls by Layer so lower layers paint first and ties keep component order, and hands each one
 * to a painter for its kind. The keyboard's open pop-up is painted last so it covers everything
 * else.
 */
#include "toolkit/terminal/FormPainter.h"

#include <algorithm>
#include <string>

#include "toolkit/Bevel.h"
#include "toolkit/BitBtn.h"
#include "toolkit/ComboBox.h"
#include "toolkit/Form.h"
#include "toolkit/GroupBox.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"
#include "toolkit/ProgressBar.h"
#include "toolkit/Utf8.h"
#include "toolkit/terminal/CellWidth.h"
#include "toolkit/terminal/FormKeyboard.h"

namespace tarvo::toolkit::terminal {

namespace {

bool HasFrame(const Form& form) {
  return form.GetBorderStyle() != BorderStyle::kNone;
}

// Where the control may draw: the client area, and inside every group box
// that holds it.
CellRect ClipOf(const Control& control, const FormPlacement& place) {
  CellRect clip = place.client;
  // A parent's interior is its cell rectangle less one cell on each side for its frame line. For
  // example, a parent at column 4 that is 10 columns wide leaves columns 5 to 12 to its children.
  for (const Control* p = control.Parent(); p; p = p->Parent()) {
    CellRect r = ControlCells(*p, place);
    clip = Intersect(clip, {r.col + 1, r.row + 1, r.cols - 2, r.rows - 2});
  }
  return clip;
}

// Drawing order: frames under everything, labels over everything.
int Layer(ControlKind kind) {
  // Lower numbers paint first. Timers draw nothing, and any value not listed also gets 4.
  switch (kind) {
    case ControlKind::kBevel:
    case ControlKind::kGroupBox:
      return 0;
    case ControlKind::kImage:
    case ControlKind::kProgressBar:
      return 1;
    case ControlKind::kComboBox:
    case ControlKind::kBitBtn:
      return 2;
    case ControlKind::kLabel:
      return 3;
    case ControlKind::kTimer:
      return 4;
  }
  return 4;
}

Style WithUnderline(Style s) {
  s.underline = true;
  return s;
}

void PaintCaptionBar(Canvas& canvas, const Theme& theme, Form& form, const CellRect& outer,
                     bool active) {
  // The bar is the frame's top row: it is filled, then drawn as a horizontal line between the two
  // corner glyphs, and the title and close box are written over part of that line.
  const CellRect bar{outer.col, outer.row, outer.cols, 1};
  const Style style = theme.Caption(active);
  const BoxChars box = theme.Box();
  // The top edge of the frame, in the title bar's colours: a plain-text copy
  // of the screen still shows where the window begins.
  canvas.Fill(bar, style);
  for (int col = bar.col + 1; col < bar.Right() - 1; ++col)
    canvas.Text(col, bar.row, box.horizontal, style, bar);
  canvas.Text(bar.col, bar.row, box.topLeft, style, bar);
  canvas.Text(bar.Right() - 1, bar.row, box.topRight, style, bar);
  // The close box takes the bar's last six columns: a blank, "[x]", a blank and the corner. The
  // title clip then ends before them. For example, a 40-column bar with a close box gives the
  // title bar columns 2 to 32, leaving column 33 as frame line.
  int closeCols = 0;
  if (WindowMenu* menu = form.GetSystemMenu(false)) {
    // The close box works only while the window menu has Close.
    Style closeStyle = style;
    // Without Close in the menu the box is still drawn, but not bold, and in silver on a colour
    // theme or dim otherwise.
    if (!menu->Has(MenuCommand::kClose)) {
      closeStyle.bold = false;
      if (theme.Colour())
        closeStyle.fg = Ink::kSilver;
      else
        closeStyle.dim = true;
    }
    closeCols = 6;
    canvas.Text(bar.Right() - 6, bar.row, " ", style, bar);
    canvas.Text(bar.Right() - 5, bar.row, "[x]", closeStyle, bar);
    canvas.Text(bar.Right() - 2, bar.row, " ", style, bar);
  }
  const CellRect titleClip{bar.col + 2, bar.row, bar.cols - 3 - closeCols, 1};
  canvas.Text(bar.col + 2, bar.row, " " + form.Caption() + " ", style, titleClip);
}

void PaintLabel(Canvas& canvas, const Theme& theme, const Form& form, const Label& label,
                const CellRect& r, const CellRect& clip) {
  const std::vector<std::string> lines = label.Lines();
  int widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, TextCells(line));
  // A label that sizes itself is as large as its text; one of fixed size
  // shows what fits.
  CellRect area = r;
  // An auto-sized label grows to its widest line and its line count but never shrinks below its
  // bounds.
  if (label.AutoSize()) {
    area.cols = std::max(area.cols, widest);
    area.rows = std::max(area.rows, static_cast<int>(lines.size()));
  }
  const CellRect labelClip = Intersect(clip, area);
  const Style style = theme.Text(label.GetFont(), form.GetColor(), label.Enabled());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int cells = TextCells(lines[i]);
    int col = area.col;
    // For example, a right-aligned 5-column line in a 12-column area starts at its column 7. A
    // line wider than the area gets a column left of the area and is cut by the clip.
    if (label.GetAlignment() == Alignment::kRight) col = area.Right() - cells;
    if (label.GetAlignment() == Alignment::kCenter) col = area.col + (area.cols - cells) / 2;
    canvas.Text(col, area.row + static_cast<int>(i), lines[i], style, labelClip);
  }
}

void PaintButton(Canvas& canvas, const Theme& theme, const Form& form, const BitBtn& button,
                 const CellRect& r, const CellRect& clip, bool focused) {
  const ButtonText caption = StripAccelerator(button.Caption());
  // The caption sits on the middle row; with an even height it uses the upper of the two middle
  // rows, so a height of 4 gives row offset 1.
  const int row = r.row + (r.rows - 1) / 2;
  const CellRect line{r.col, row, r.cols, 1};
  const CellRect lineClip = Intersect(clip, line);
  const Style style = theme.Button(button.GetFont(), form.GetColor(), button.Enabled(), focused);
  canvas.Fill(lineClip, style);
  ButtonEdges edges = ButtonEdgesOf(focused, button.IsDefault());
  const int textCells = TextCells(caption.text);
  // The width test uses the default-button edges; when the caption and both of those edges do not
  // fit, the ordinary edges for the same focus state are used instead.
  if (r.cols < textCells + 2 * static_cast<int>(edges.left.size()))
    edges = ButtonEdgesOf(focused, false);  // a narrow button keeps its text whole
  const int edge = static_cast<int>(edges.left.size());
  int used = 0;
  // The text is clipped to the width between the edges, and the width it actually takes (used)
  // centres it. For example, a 12-column button with 2-column edges and a 6-column caption puts
  // the text at column 3 of the button.
  const std::string text = ClipToCells(caption.text, std::max(0, r.cols - 2 * edge), &used);
  const int textCol = r.col + (r.cols - used) / 2;
  canvas.Text(r.col, row, edges.left, style, lineClip);
  canvas.Text(r.Right() - edge, row, edges.right, style, lineClip);
  canvas.Text(textCol, row, text, style, lineClip);
  // The mark is a byte offset into the stripped caption. It is underlined only if clipping kept
  // that byte, over the marked character's columns, and over at least one column.
  if (caption.mark >= 0 && static_cast<std::size_t>(caption.mark) < text.size()) {
    const int markCol = textCol + TextCells(std::string_view(text).substr(0, caption.mark));
    std::size_t pos = static_cast<std::size_t>(caption.mark);
    const int width = CharCells(NextCodePoint(text, pos));
    canvas.Restyle(Intersect(lineClip, {markCol, row, std::max(width, 1), 1}),
                   WithUnderline(style));
  }
}

void PaintList(Canvas& canvas, const Theme& theme, const Form& form, const ComboBox& list,
               const CellRect& r, const CellRect& clip, bool focused) {
  // The field is one row at the control's top, whatever the control's height.
  const CellRect line{r.col, r.row, r.cols, 1};
  const CellRect lineClip = Intersect(clip, line);
  Style field = theme.Field(focused && list.Enabled());
  // A disabled list is drawn in the window-colour text style rather than as a field.
  if (!list.Enabled()) field = theme.Text(list.GetFont(), kWindowColor, false);
  canvas.Fill(lineClip, field);
  if (list.ItemIndex() >= 0 && list.ItemIndex() < list.ItemCount()) {
    // The chosen item starts one column in, and its clip stops two columns short of the right
    // edge, leaving a gap and the arrow column.
    const CellRect textClip = Intersect(lineClip, {r.col, r.row, r.cols - 2, 1});
    canvas.Text(r.col + 1, r.row, list.Items()[static_cast<std::size_t>(list.ItemIndex())], field,
                textClip);
  }
  const Style arrow = theme.Button(form.GetFont(), form.GetColor(), list.Enabled(), false);
  canvas.Text(r.Right() - 1, r.row, theme.unicode ? "▼" : "v", arrow, lineClip);
}

void PaintProgress(Canvas& canvas, const Theme& theme, const ProgressBar& bar, const CellRect& r,
                   const CellRect& clip) {
  const CellRect area = Intersect(clip, r);
  // Fill is counted in eighths of a cell and rounded to the nearest eighth. For example, min 0,
  // max 100 and position 33 on 10 columns give (33*10*8+50)/100 = 26 eighths: three full cells and
  // the kParts[2] glyph. A span of zero or less shows the bar empty.
  const int span = bar.Max() - bar.Min();
  const long eighths =
      span <= 0 ? 0
                : (static_cast<long>(bar.Position() - bar.Min()) * r.cols * 8 + span / 2) / span;
  const int full = static_cast<int>(eighths / 8);
  // Without unicode the partial cell is dropped, so the fill grows only by whole '#' cells.
  const int part = theme.unicode ? static_cast<int>(eighths % 8) : 0;
  static constexpr const char* kParts[] = {"", "▏", "▎", "▍", "▌", "▋", "▊", "▉"};
  // Every row of the control's height gets the same fill.
  for (int row = r.row; row < r.Bottom(); ++row) {
    for (int i = 0; i < r.cols; ++i) {
      const int col = r.col + i;
      if (i < full || (i == full && part > 0)) {
        const char* g = i < full ? (theme.unicode ? "█" : "#") : kParts[part];
        canvas.Text(col, row, g, theme.BarFilled(), area);
      } else {
        canvas.Text(col, row, theme.unicode ? "░" : ".", theme.BarEmpty(), area);
      }
    }
  }
}

void PaintImage(Canvas& canvas, const Theme& theme, const Image& image, const CellRect& r,
                const CellRect& clip) {
  const std::string_view name = image.GetPicture().name;
  std::string_view symbol;
  Style style;
  // Only these two picture names have a sign; the sign is centred in the control's cells.
  if (name == "warning") {
    symbol = "/!\\";
    style = theme.Icon(Ink::kBlack, Ink::kYellow);
  } else if (name == "information") {
    symbol = "(i)";
    style = theme.Icon(Ink::kWhite, Ink::kBlue);
  } else {
    return;  // a picture without a sign of its own stays blank
  }
  const int cells = TextCells(symbol);
  canvas.Text(r.col + (r.cols - cells) / 2, r.row + (r.rows - 1) / 2, symbol, style,
              Intersect(clip, r));
}

void PaintPopup(Canvas& canvas, const Theme& theme, const ComboBox& list, const CellRect& field,
                int highlight) {
  const CellRect screen = canvas.Bounds();
  const int n = list.ItemCount();
  // The box needs two rows more than its items for its frame. It goes below the field when it fits
  // there. Otherwise it goes above only when more rows are free above, shrinking to that space; if
  // not, it takes all the rows below. For example, 10 items with 6 rows below and 15 above give 12
  // rows ending just above the field.
  const int below = screen.Bottom() - (field.row + 1);
  const int above = field.row - screen.row;
  int rows = n + 2;
  int top = field.row + 1;
  if (rows > below) {
    if (above > below) {
      rows = std::min(rows, above);
      top = field.row - rows;
    } else {
      rows = below;
    }
  }
  // Fewer than three rows leaves no room for a single line, so nothing is drawn.
  if (rows < 3) return;
  const CellRect box{field.col, top, field.cols, rows};
  canvas.Fill(box, theme.ListLine(false));
  canvas.Box(box, theme.Box(), theme.ListLine(false), screen);
  const int visible = rows - 2;
  const int first = highlight < visible ? 0 : highlight - visible + 1;
  const CellRect inner{box.col + 1, box.row + 1, box.cols - 2, visible};
  for (int i = 0; i < visible && first + i < n; ++i) {
    const int item = first + i;
    const Style s = theme.ListLine(item == highlight);
    const CellRect lineRect{inner.col, inner.row + i, inner.cols, 1};
    canvas.Fill(lineRect, s);
    // Each item starts one column inside the frame and is clipped one column short of the inner
    // right edge.
    canvas.Text(inner.col + 1, inner.row + i, list.Items()[static_cast<std::size_t>(item)], s,
                Intersect(lineRect, {inner.col, inner.row + i, inner.cols - 1, 1}));
  }
}

}  // namespace

FormPlacement PlaceForm(const Form& form, const CellRect& area, const CellRect* owner) {
  const bool frame = HasFrame(form);
  // The size in cells comes from the client size. A form without a frame is two cells smaller each
  // way, and its client rectangle then equals its outer one.
  Size size = WindowCells(form.ClientWidth(), form.ClientHeight());
  if (!frame) size = {size.width - 2, size.height - 2};
  CellRect outer;
  switch (form.Position()) {
    case FormPosition::kOwnerFormCenter:
      outer = CentreIn(size, owner ? *owner : area, area);
      break;
    case FormPosition::kScreenCenter:
      outer = CentreIn(size, area, area);
      break;
    case FormPosition::kDesigned:
      // The designed cell is given to CentreIn as a rectangle of exactly the form's size.
      outer =
          CentreIn(size, {ColumnOf(form.Left()), RowOf(form.Top()), size.width, size.height}, area);
      break;
  }
  FormPlacement p{outer, outer};
  if (frame) p.client = {outer.col + 1, outer.row + 1, outer.cols - 2, outer.rows - 2};
  return p;
}

CellRect ControlCells(const Control& control, const FormPlacement& place) {
  CellRect r = ToCells(control.ClientBounds());
  r.col += place.client.col;
  r.row += place.client.row;
  return r;
}

void PaintForm(Canvas& canvas, const Theme& theme, Form& form, const FormPlacement& place,
               FormKeyboard* keyboard, bool active) {
  if (HasFrame(form)) {
    canvas.Fill(place.outer, theme.Face(form.GetColor()));
    canvas.Box(place.outer, theme.Box(), theme.FrameLine(form.GetColor()), canvas.Bounds());
    PaintCaptionBar(canvas, theme, form, place.outer, active);
  }
  canvas.Fill(place.client, theme.Face(form.GetColor()));

  // Focus is taken from the keyboard only for the active form, so an inactive form shows no
  // focused control.
  const Control* focused = active && keyboard ? keyboard->Focused() : nullptr;
  std::vector<Control*> controls;
  for (Component* c : form.Components())
    if (auto* control = dynamic_cast<Control*>(c); control && control->Showing())
      controls.push_back(control);
  // The sort is stable, so controls in the same layer keep the form's component order; a later
  // control paints over an earlier one.
  std::stable_sort(controls.begin(), controls.end(), [](const Control* a, const Control* b) {
    return Layer(a->Kind()) < Layer(b->Kind());
  });

  for (Control* c : controls) {
    const CellRect r = ControlCells(*c, place);
    const CellRect clip = ClipOf(*c, place);
    switch (c->Kind()) {
      case ControlKind::kBevel:
        canvas.Box(r, theme.Box(), theme.FrameLine(form.GetColor()), clip);
        break;
      case ControlKind::kGroupBox:
        canvas.Box(r, theme.Box(), theme.FrameLine(form.GetColor()), clip);
        if (!c->Caption().empty())
          canvas.Text(r.col + 1, r.row, " " + c->Caption() + " ",
                      theme.Text(c->GetFont(), form.GetColor(), c->Enabled()),
                      Intersect(clip, {r.col + 1, r.row, r.cols - 2, 1}));
        break;
      case ControlKind::kImage:
        PaintImage(canvas, theme, static_cast<const Image&>(*c), r, clip);
        break;
      case ControlKind::kProgressBar:
        PaintProgress(canvas, theme, static_cast<const ProgressBar&>(*c), r, clip);
        break;
      case ControlKind::kComboBox:
        PaintList(canvas, theme, form, static_cast<const ComboBox&>(*c), r, clip, c == focused);
        break;
      case ControlKind::kBitBtn:
        PaintButton(canvas, theme, form, static_cast<const BitBtn&>(*c), r, clip, c == focused);
        break;
      case ControlKind::kLabel:
        PaintLabel(canvas, theme, form, static_cast<const Label&>(*c), r, clip);
        break;
      case ControlKind::kTimer:
        break;
    }
  }

  // The pop-up hangs from the list's top row, its field, and is painted after every control so
  // nothing covers it.
  if (active && keyboard && keyboard->PopupOpen()) {
    ComboBox* list = keyboard->Popup();
    const CellRect r = ControlCells(*list, place);
    PaintPopup(canvas, theme, *list, {r.col, r.row, r.cols, 1}, keyboard->Highlight());
  }
}

}  // namespace tarvo::toolkit::terminal
