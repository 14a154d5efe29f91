// TControl: a component with a place on a parent window control, a font, a colour, a text, and
// the message handling every control shares: Perform sends a message to the object's WndProc,
// which dispatches it and hands what it does not handle to DefaultHandler.
#pragma once

#include <memory>
#include <string>

#include "vcl/component.h"
#include "vcl/font.h"
#include "vcl/types.h"

namespace vcl {

class TWinControl;

class TControl : public TComponent {
  VCL_CLASS_INFO()

 public:
  // The longest text a control hands out (Text/Caption getters).
  static constexpr std::size_t kMaxTextLength = 255;

  explicit TControl(TComponent* owner);
  ~TControl() override;

  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* parent);

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
  virtual void SetBounds(int left, int top, int width, int height);

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  // Text and Caption are the same text. The getter reads what WM_GETTEXT answers (the window's
  // text, or the text the control keeps while it has no window), at most 255 characters. The
  // setter compares TEXT with the current text byte for byte; when they differ it sends
  // WM_SETTEXT to the control and then CM_TEXTCHANGED (the change notification).
  std::string Text() const;
  void SetText(const std::string& text);
  std::string Caption() const { return Text(); }
  void SetCaption(const std::string& caption) { SetText(caption); }

  TFont& Font() { return *font_; }
  const TFont& Font() const { return *font_; }
  // False once the control's own font was changed; true makes it take its parent's font.
  bool ParentFont() const { return parent_font_; }
  void SetParentFont(bool value);
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  bool ParentColor() const { return parent_color_; }
  void SetParentColor(bool value);

  int Cursor() const { return cursor_; }
  void SetCursor(int cursor) { cursor_ = cursor; }
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& hint) { hint_ = hint; }
  bool ShowHint() const { return show_hint_; }
  void SetShowHint(bool v) {
    show_hint_ = v;
    parent_show_hint_ = false;
  }
  bool ParentShowHint() const { return parent_show_hint_; }
  void SetParentShowHint(bool v) { parent_show_hint_ = v; }
  int DragCursor() const { return drag_cursor_; }
  void SetDragCursor(int v) { drag_cursor_ = v; }
  TDragMode DragMode() const { return drag_mode_; }
  void SetDragMode(TDragMode v) { drag_mode_ = v; }

  // Sends a message straight to the object's WndProc (with or without a window) and returns
  // its result.
  win::LRESULT Perform(win::UINT msg, win::WPARAM wparam, win::LPARAM lparam);

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TDragDropEvent OnDragDrop;
  TDragOverEvent OnDragOver;
  TEndDragEvent OnEndDrag;

 protected:
  // The message dispatch. Overriders handle what they need and call the base for the rest.
  virtual void WndProc(TMessage& message);
  // Default processing of a message nobody handled. Here: WM_SETTEXT / WM_GETTEXT /
  // WM_GETTEXTLENGTH on the text the control keeps itself; TWinControl hands messages to the
  // window's original procedure while the control has a window.
  virtual void DefaultHandler(TMessage& message);
  // What the default processing of WM_GETTEXT copies into BUFFER (SIZE bytes, a terminating
  // NUL included); returns the characters copied. Here: the text the control keeps.
  virtual std::size_t CopyText(char* buffer, std::size_t size) const;

  virtual void Click();  // fires OnClick
  virtual void DblClick();
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  // The control's font or colour changed (CM_FONTCHANGED / CM_COLORCHANGED): repaint.
  virtual void FontChanged();
  virtual void ColorChanged();
  // The text the control keeps while it has no window.
  std::string& StoredText() { return text_; }
  // Whether a press and release of the left button on the control fires OnClick (push
  // buttons and list boxes click through their window's notifications instead).
  void SetClickOnMouseUp(bool value) { click_on_mouse_up_ = value; }

  friend class TWinControl;

 private:
  TWinControl* parent_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true, enabled_ = true;
  std::string text_;
  std::unique_ptr<TFont> font_;
  bool parent_font_ = true;
  bool taking_parent_font_ = false;
  TColor color_ = clWindow;
  bool parent_color_ = true;
  bool taking_parent_color_ = false;
  int cursor_ = 0, drag_cursor_ = -12;
  std::string hint_;
  bool show_hint_ = false, parent_show_hint_ = true;
  TDragMode drag_mode_ = TDragMode::dmManual;
  bool mouse_pressed_ = false;
  bool click_on_mouse_up_ = true;

  void FontChangedSignal();
};

// Fires an event through the event tracer (event_trace.h) and the handler, if any.
void TraceEvent(const TComponent& sender, const char* event_name);

}  // namespace vcl
