/*
 * Implements the state and message handling that controls share. Property setters store a value
 * and then report the change through Perform, which calls WndProc directly; WndProc turns mouse
 * and change messages into virtual methods, and those fire the event handlers. Messages without a
 * case of their own go to DefaultHandler, which serves the stored text. Font and colour follow the
 * parent until they are set on the control itself, with the taking_parent_ flags telling the two
 * kinds of change apart.
 */
#include "vcl/control.h"

#include <algorithm>
#include <cstring>

#include "vcl/class_builder.h"
#include "vcl/event_trace.h"
#include "vcl/win_control.h"

namespace vcl {

using namespace win;

const TClassInfo& TControl::StaticClassInfo() {
  // Entries after Protected() are declared but not published; a descendant exposes the ones it
  // wants with Republish, which throws if the name is not found among its ancestors.
  static const TClassInfo info =
      ClassBuilder<TControl, TComponent>("TControl")
          .Integer("Left", &TControl::Left, &TControl::SetLeft)
          .Integer("Top", &TControl::Top, &TControl::SetTop)
          .Integer("Width", &TControl::Width, &TControl::SetWidth)
          .Integer("Height", &TControl::Height, &TControl::SetHeight)
          .Integer("Cursor", &TControl::Cursor, &TControl::SetCursor, 0)
          .String("Hint", &TControl::Hint, &TControl::SetHint)
          .Protected()
          .String("Caption", &TControl::Caption, &TControl::SetCaption)
          .String("Text", &TControl::Text, &TControl::SetText)
          .Color("Color", &TControl::Color, &TControl::SetColor)
          .Object("Font", [](TControl& c) -> TFont& { return c.Font(); })
          .Boolean("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, true)
          .Boolean("ParentFont", &TControl::ParentFont, &TControl::SetParentFont, true)
          .Boolean("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint, true)
          .Boolean("ShowHint", &TControl::ShowHint, &TControl::SetShowHint)
          .Boolean("Visible", &TControl::Visible, &TControl::SetVisible, true)
          .Boolean("Enabled", &TControl::Enabled, &TControl::SetEnabled, true)
          .Integer("DragCursor", &TControl::DragCursor, &TControl::SetDragCursor, -12)
          .Enumeration("DragMode", {"dmManual", "dmAutomatic"}, &TControl::DragMode,
                       &TControl::SetDragMode, 0)
          .Event("OnClick", &TControl::OnClick)
          .Event("OnDblClick", &TControl::OnDblClick)
          .Event("OnDragDrop", &TControl::OnDragDrop)
          .Event("OnDragOver", &TControl::OnDragOver)
          .Event("OnEndDrag", &TControl::OnEndDrag)
          .Event("OnMouseDown", &TControl::OnMouseDown)
          .Event("OnMouseMove", &TControl::OnMouseMove)
          .Event("OnMouseUp", &TControl::OnMouseUp)
          .Build();
  return info;
}

TControl::TControl(TComponent* owner) : TComponent(owner), font_(std::make_unique<TFont>()) {
  // Edits made directly on the font object reach the control through this callback, so changing a
  // font property needs no setter here.
  font_->OnChange = [this](TFont&) { FontChangedSignal(); };
}

TControl::~TControl() {
  if (parent_) parent_->RemoveControl(this);
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  if (parent_) parent_->RemoveControl(this);
  // parent_ must be set before the two messages below, because their handlers read the font and
  // colour through it.
  parent_ = parent;
  if (!parent_) return;
  parent_->InsertControl(this);
  if (parent_font_) Perform(CM_PARENTFONTCHANGED, 0, 0);
  if (parent_color_) Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
}

void TControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  Perform(CM_VISIBLECHANGED, visible ? 1 : 0, 0);
}

void TControl::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Perform(CM_ENABLEDCHANGED, 0, 0);
}

std::string TControl::Text() const {
  // The zeroed buffer and the bounded strnlen keep the result terminated and within 255
  // characters, whatever an override of CopyText returns.
  char buf[kMaxTextLength + 1] = {};
  CopyText(buf, sizeof buf);
  return std::string(buf, strnlen(buf, kMaxTextLength));
}

std::size_t TControl::CopyText(char* buffer, std::size_t size) const {
  if (!buffer || size == 0) return 0;
  // One byte is reserved for the NUL: "hello" with a size of 4 copies "hel" and returns 3.
  const std::size_t n = std::min(text_.size(), size - 1);
  std::memcpy(buffer, text_.data(), n);
  buffer[n] = '\0';
  return n;
}

void TControl::SetText(const std::string& text) {
  // Text() yields at most 255 characters, so a longer string never compares equal and is sent each
  // time.
  if (Text() == text) return;
  Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  Perform(CM_TEXTCHANGED, 0, 0);
}

void TControl::SetParentFont(bool value) {
  parent_font_ = value;
  // With no parent yet, only the flag is stored, and SetParent sends the message later. Passing
  // false keeps the current font.
  if (value && parent_) Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TControl::SetColor(TColor color) {
  // Setting a colour directly ends the link to the parent, even when the colour is the one already
  // in use. A colour arriving from CM_PARENTCOLORCHANGED must leave the link in place.
  if (!taking_parent_color_) parent_color_ = false;
  if (color == color_) return;
  color_ = color;
  Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool value) {
  parent_color_ = value;
  if (value && parent_) Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

LRESULT TControl::Perform(UINT msg, WPARAM wparam, LPARAM lparam) {
  // Result starts at 0, which is what the caller gets if no handler sets it.
  TMessage m{msg, wparam, lparam, 0};
  WndProc(m);
  return m.Result;
}

namespace {
TShiftState MouseShift(WPARAM keys) {
  TShiftState s = 0;
  if (keys & MK_SHIFT) s |= ssShift;
  if (keys & MK_CONTROL) s |= ssCtrl;
  if (keys & MK_LBUTTON) s |= ssLeft;
  return s;
}
}  // namespace

void TControl::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_LBUTTONDOWN:
      DefaultHandler(m);
      mouse_pressed_ = true;
      MouseDown(TMouseButton::mbLeft, MouseShift(m.WParam), GET_X_LPARAM(m.LParam),
                GET_Y_LPARAM(m.LParam));
      return;
    case WM_LBUTTONUP: {
      DefaultHandler(m);
      // The flag is saved and cleared before MouseUp runs user code, so one press yields at most
      // one click.
      const bool clicked = mouse_pressed_;
      mouse_pressed_ = false;
      const int x = GET_X_LPARAM(m.LParam), y = GET_Y_LPARAM(m.LParam);
      MouseUp(TMouseButton::mbLeft, MouseShift(m.WParam), x, y);
      // Coordinates are signed and relative to the control, and the right and bottom edges are
      // exclusive: at width 75, x = 74 clicks while x = 75 or -1 does not.
      if (clicked && click_on_mouse_up_ && x >= 0 && y >= 0 && x < width_ && y < height_) Click();
      return;
    }
    // mouse_pressed_ is not set here, so the release that ends a double click does not fire Click
    // again.
    case WM_LBUTTONDBLCLK:
      DefaultHandler(m);
      DblClick();
      return;
    case WM_MOUSEMOVE:
      DefaultHandler(m);
      MouseMove(MouseShift(m.WParam), GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam));
      return;
    case CM_FONTCHANGED:
      FontChanged();
      return;
    case CM_COLORCHANGED:
      ColorChanged();
      return;
    case CM_PARENTFONTCHANGED:
      if (parent_font_ && parent_) {
        // Assign can signal a change through OnChange; the flag stops FontChangedSignal from
        // clearing parent_font_ while the parent's font is being copied.
        taking_parent_font_ = true;
        font_->Assign(parent_->Font());
        taking_parent_font_ = false;
      }
      return;
    case CM_PARENTCOLORCHANGED:
      if (parent_color_ && parent_) {
        taking_parent_color_ = true;
        SetColor(parent_->Color());
        taking_parent_color_ = false;
      }
      return;
    default:
      DefaultHandler(m);
  }
}

void TControl::DefaultHandler(TMessage& m) {
  switch (m.Msg) {
    case WM_SETTEXT: {
      const char* s = reinterpret_cast<const char*>(m.LParam);
      // A null pointer clears the text.
      text_ = s ? s : "";
      m.Result = 1;
      return;
    }
    case WM_GETTEXT:
      // The qualified call bypasses virtual dispatch, so this answers from text_ even in a class
      // that overrides CopyText.
      m.Result = LRESULT(TControl::CopyText(reinterpret_cast<char*>(m.LParam), m.WParam));
      return;
    case WM_GETTEXTLENGTH:
      m.Result = LRESULT(text_.size());
      return;
    default:
      m.Result = 0;
  }
}

void TControl::Click() {
  // The trace is made whether or not a handler is assigned.
  TraceEvent(*this, "OnClick");
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  TraceEvent(*this, "OnDblClick");
  if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::FontChanged() {}
void TControl::ColorChanged() {}

void TControl::FontChangedSignal() {
  // A change that did not come from the parent makes the font the control's own, so later parent
  // font changes are ignored until SetParentFont(true).
  if (!taking_parent_font_) parent_font_ = false;
  Perform(CM_FONTCHANGED, 0, 0);
}

}  // namespace vcl
