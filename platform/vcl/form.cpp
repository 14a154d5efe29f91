/*
 * Takes a top-level window through loading, showing, keyboard handling and closing. ReadFromText
 * creates the controls, scales them and fires OnCreate; Show then makes the window visible and
 * places the focus. While it is up, DialogKey moves the focus or clicks buttons, and
 * SetFocusedControl turns a focus change into CM_EXIT and CM_ENTER. active_control_ can be chosen
 * before there is any focus, while focused_control_ follows the real one. Both are non-owning
 * pointers, so ControlDestroying has to clear them when a control goes away.
 */
#include "vcl/form.h"

#include <algorithm>

#include "gdi/palette.h"
#include "rtl/ascii.h"
#include "vcl/application.h"
#include "vcl/button.h"
#include "vcl/class_builder.h"
#include "vcl/event_trace.h"
#include "vcl/form_reader.h"
#include "vcl/screen.h"

namespace vcl {

using namespace win;

const TClassInfo& TForm::StaticClassInfo() {
  static const TClassInfo info =
      ClassBuilder<TForm, TWinControl>("TForm")
          .Component("ActiveControl", &TForm::ActiveControl, &TForm::SetActiveControl)
          .Republish({"Caption", "Color", "Ctl3D", "Font"})
          .Object("Icon", [](TForm& f) -> TIcon& { return f.Icon(); })
          .Integer("PixelsPerInch", &TForm::PixelsPerInch, &TForm::SetPixelsPerInch)
          .Integer("TextHeight", &TForm::TextHeight, &TForm::SetTextHeight)
          .Republish({"OnClick", "OnDblClick"})
          .Event("OnClose", &TForm::OnClose)
          .Event("OnCreate", &TForm::OnCreate)
          .Event("OnDestroy", &TForm::OnDestroy)
          .Republish(
              {"OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseMove", "OnMouseUp"})
          .Event("OnShow", &TForm::OnShow)
          .Build();
  return info;
}

TForm::TForm(TComponent* owner) : TWinControl(owner), icon_(std::make_unique<TIcon>()) {
  SetVisible(false);
  SetBounds(0, 0, 320, 240);
  SetColor(clBtnFace);
  pixels_per_inch_ = Screen->PixelsPerInch();
  // The form owns the icon, so capturing this is valid for as long as the icon can call back.
  icon_->OnChange = [this](TIcon&) { PresentIcon(); };
}

TForm::~TForm() {
  // Fires at the start of destruction, while the form's own members still exist for the handler.
  if (OnDestroy) OnDestroy(this);
}

void TForm::SetPixelsPerInch(int value) {
  pixels_per_inch_ = value;
}
void TForm::SetTextHeight(int value) {
  text_height_ = value;
}

void TForm::SetActiveControl(TWinControl* control) {
  active_control_ = control;
  // While loading or hidden, only the pointer is kept, and Show uses it later.
  if (control && !HasState(csLoading) && Showing() && control->CanFocus()) control->SetFocus();
}

void TForm::ReadFromResource() {
  const std::string name = rtl::AsciiUpperCase(ClassName());
  const std::string* text = FindFormResource(name);
  if (!text) throw rtl::EReadError("Resource " + name + " not found");
  ReadFromText(*text);
}

void TForm::ReadFromText(const std::string& text) {
  const std::vector<TComponent*> loaded = ReadFormDescription(*this, text);
  FixupTabList();
  ScaleAfterReading();
  // Runs after scaling, so code that reacts to the end of loading sees the final sizes and fonts.
  for (TComponent* c : loaded) c->NotifyLoaded();
  TraceEvent(*this, "OnCreate");
  if (OnCreate) OnCreate(this);
}

namespace {

// Scales the place, size and own font of CONTROL and of everything on it.
void ScaleControl(TControl& control, int m, int d) {
  // MulDiv multiplies before it divides and rounds to the nearest: with m 16 and d 13, a width of
  // 75 becomes 92.
  control.SetBounds(MulDiv(control.Left(), m, d), MulDiv(control.Top(), m, d),
                    MulDiv(control.Width(), m, d), MulDiv(control.Height(), m, d));
  // A control that follows its parent's font is skipped, because it takes its font from a parent
  // that is scaled already.
  if (!control.ParentFont()) control.Font().SetHeight(MulDiv(control.Font().Height(), m, d));
  if (auto* w = dynamic_cast<TWinControl*>(&control))
    for (int i = 0; i < w->ControlCount(); ++i) ScaleControl(*w->Controls(i), m, d);
}

}  // namespace

void TForm::ScaleAfterReading() {
  // A description without TextHeight leaves it at 0, which turns scaling off and also keeps zero
  // from being a divisor.
  if (pixels_per_inch_ <= 0 || text_height_ <= 0) return;
  const int screen_ppi = Screen->PixelsPerInch();
  if (screen_ppi > 0 && screen_ppi != pixels_per_inch_) {
    // From 96 to 120 pixels per inch, a height of -13 becomes -16.
    Font().SetHeight(MulDiv(Font().Height(), screen_ppi, pixels_per_inch_));
    pixels_per_inch_ = screen_ppi;
  }
  // Measured after the font height may have changed. If the description recorded 13 and the font
  // now measures 16, the controls grow by 16/13.
  const int measured = Font().TextHeight();
  if (measured != text_height_) {
    ScaleControls(measured, text_height_);
    text_height_ = measured;
  }
}

void TForm::ScaleControls(int multiplier, int divisor) {
  for (int i = 0; i < ControlCount(); ++i) ScaleControl(*Controls(i), multiplier, divisor);
}

void TForm::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  // Assigned rather than combined, so styles chosen by the base class do not carry over to the
  // top-level window.
  p.Style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  p.WndParent = 0;
  p.WindowClass.background = gdi::ColorToRGB(Color());
}

void TForm::CreateWnd() {
  TWinControl::CreateWnd();
  // An icon loaded before the window existed could not be presented then, so it is handed over
  // now.
  PresentIcon();
}

void TForm::PresentIcon() {
  Display* display = GetDisplay();
  if (!display || !HandleAllocated() || icon_->Empty()) return;
  gdi::Surface picture;
  picture.Resize(TIcon::kSize, TIcon::kSize);
  picture.pixels = icon_->Pixels();
  display->SetIcon(Handle(), picture);
}

void TForm::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_CLOSE:
      Close();
      return;
    case CM_VISIBLECHANGED:
      UpdateShowing();
      return;
    default:
      TWinControl::WndProc(m);
  }
}

void TForm::Show() {
  SetVisible(true);
  UpdateShowing();
  if (OnShow) OnShow(this);
  SetActiveWindow(Handle());
  // Read after OnShow has run, so a handler can still choose the control that gets the focus.
  TWinControl* target = active_control_;
  if (!target || !target->CanFocus()) target = FindNextControl(nullptr, true, true);
  if (target && target->CanFocus())
    win::SetFocus(target->Handle());
  else
    win::SetFocus(Handle());
}

void TForm::Hide() {
  SetVisible(false);
}

void TForm::Close() {
  if (OnClose) OnClose(this);
  if (Application->MainForm() == this)
    Application->Terminate();
  else
    Hide();
}

namespace {

TButton* FindButton(const TForm& form, bool want_default) {
  std::vector<TWinControl*> list;
  form.GetTabOrderList(list);
  for (TWinControl* c : list) {
    auto* b = dynamic_cast<TButton*>(c);
    // The first match in tab order wins, and a button that cannot take the focus is passed over in
    // favour of a later one.
    if (b && (want_default ? b->Default() : b->Cancel()) && b->CanFocus()) return b;
  }
  return nullptr;
}

}  // namespace

bool TForm::DialogKey(WORD key, TShiftState shift) {
  // False leaves the key to be handled as ordinary input.
  if (shift & (ssAlt | ssCtrl)) return false;
  switch (key) {
    case VK_TAB:
      SelectNext(focused_control_ ? focused_control_ : active_control_, !(shift & ssShift), true);
      return true;
    case VK_RETURN: {
      TButton* b = dynamic_cast<TButton*>(focused_control_);
      if (!b || !b->CanFocus()) b = FindButton(*this, true);
      if (!b) return false;
      b->Click();
      return true;
    }
    case VK_ESCAPE: {
      TButton* b = FindButton(*this, false);
      if (!b) return false;
      b->Click();
      return true;
    }
    default:
      return false;
  }
}

// Both fields are updated before any message goes out, because a handler may move the focus again
// and re-enter this method. If the focus goes from A to B and A's OnExit moves it to C, the inner
// call sends B CM_EXIT and C CM_ENTER; the outer call then finds C instead of B and stops.
void TForm::SetFocusedControl(TWinControl* control) {
  if (control == focused_control_) return;  // e.g. the focus comes back from another application
  TWinControl* old = focused_control_;
  focused_control_ = control;
  active_control_ = control;
  // The window focus has already moved: the control left sees the new one focused.
  if (old) old->Perform(CM_EXIT, 0, 0);
  if (focused_control_ != control) return;  // an OnExit handler moved the focus on
  if (control) control->Perform(CM_ENTER, 0, 0);
}

// Only forgets the pointers: no CM_EXIT is sent to a control that is being destroyed.
void TForm::ControlDestroying(TControl* control) {
  if (focused_control_ == control) focused_control_ = nullptr;
  if (active_control_ == control) active_control_ = nullptr;
}

}  // namespace vcl
