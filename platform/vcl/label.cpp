/*
 * Shows a text in a "STATIC" window and, with AutoSize on, keeps the label as large as that text.
 * Changes of caption, font or the setting itself lead to AdjustBounds, which waits while the label
 * is loading; Loaded then catches up. Alignment is part of the window style, so changing it
 * recreates the window.
 */
#include "vcl/label.h"

#include "vcl/class_builder.h"

namespace vcl {

using namespace win;

const TClassInfo& TLabel::StaticClassInfo() {
  static const TClassInfo info =
      ClassBuilder<TLabel, TWinControl>("TLabel")
          .Enumeration("Alignment", {"taLeftJustify", "taRightJustify", "taCenter"},
                       &TLabel::Alignment, &TLabel::SetAlignment, 0)
          .Boolean("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize, true)
          .Republish({"Caption", "Color", "DragCursor", "DragMode", "Enabled", "Font",
                      "ParentColor", "ParentFont", "ParentShowHint", "ShowHint"})
          .Boolean("Transparent", &TLabel::Transparent, &TLabel::SetTransparent, false)
          .Republish({"Visible"})
          .Boolean("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap, false)
          .Republish({"OnClick", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag",
                      "OnMouseDown", "OnMouseMove", "OnMouseUp"})
          .Build();
  return info;
}

TLabel::TLabel(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 65, 17);
}

void TLabel::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  CreateSubClass(p, "STATIC");
  p.Style &= ~WS_TABSTOP;
  switch (alignment_) {
    case TAlignment::taLeftJustify:
      p.Style |= SS_LEFT;
      break;
    case TAlignment::taRightJustify:
      p.Style |= SS_RIGHT;
      break;
    case TAlignment::taCenter:
      p.Style |= SS_CENTER;
      break;
  }
  // Draws an ampersand as it is: "R&D" stays "R&D" instead of showing an underlined D.
  p.Style |= SS_NOPREFIX;
}

void TLabel::WndProc(TMessage& m) {
  TWinControl::WndProc(m);
  if (m.Msg == CM_TEXTCHANGED) {
    AdjustBounds();
    // Asking for Handle() without a window would create one, hence the test first.
    if (HandleAllocated()) InvalidateRect(Handle(), nullptr, true);
  }
}

void TLabel::SetAlignment(TAlignment value) {
  if (value == alignment_) return;
  alignment_ = value;
  RecreateWnd();
}

// Switching it off leaves the label at its present size.
void TLabel::SetAutoSize(bool value) {
  if (value == auto_size_) return;
  auto_size_ = value;
  AdjustBounds();
}

void TLabel::SetWordWrap(bool value) {
  word_wrap_ = value;
  AdjustBounds();
}

void TLabel::SetTransparent(bool value) {
  transparent_ = value;
  if (HandleAllocated()) InvalidateRect(Handle(), nullptr, true);
}

void TLabel::FontChanged() {
  TWinControl::FontChanged();
  AdjustBounds();
}

// Works out the size that AdjustBounds held back while properties were being read.
void TLabel::Loaded() {
  TWinControl::Loaded();
  AdjustBounds();
}

void TLabel::AdjustBounds() {
  // While loading, caption and font may still change, and the bounds being read must not be
  // overwritten.
  if (!auto_size_ || HasState(csLoading)) return;
  // Measured with the label's own font; the top left corner stays where it is.
  const gdi::Size size = gdi::GetTextExtent(Font().Handle(), Caption());
  SetBounds(Left(), Top(), size.cx, size.cy);
}

}  // namespace vcl
