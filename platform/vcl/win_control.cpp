/*
 * Ties a control to a window that is made only when needed. HandleNeeded creates the parent's
 * window first, then CreateWnd registers a window class starting with InitWndProc, which attaches
 * the control and hands over to StdWndProc. From there messages pass through MainWndProc and
 * WndProc to the handlers, and DefaultHandler gives the rest to the window class's own procedure.
 * handle_ and showing_ follow the state of the window; controls_ and tab_list_ hold the children
 * in insertion and tab order. DestroyHandle saves the text, so the window can be made again later.
 */
#include "vcl/win_control.h"

#include <exception>

#include <algorithm>
#include <vector>

#include "gdi/palette.h"
#include "vcl/application.h"
#include "vcl/class_builder.h"
#include "vcl/event_trace.h"
#include "vcl/form.h"

namespace vcl {

using namespace win;

namespace {

// The control whose window is being created: the initial window procedure attaches the new
// window to it on the window's first message.
TWinControl* g_creation_control = nullptr;

// Spans the CM_ and CN_ messages, 0xB000 to 0xBFFF. DefaultHandler uses it to keep them from the
// window's own procedure.
bool IsLibraryMessage(UINT msg) {
  return msg >= CM_BASE && msg < CN_BASE + 0x0400;
}

}  // namespace

const TClassInfo& TWinControl::StaticClassInfo() {
  static const TClassInfo info =
      ClassBuilder<TWinControl, TControl>("TWinControl")
          .Integer("HelpContext", &TWinControl::HelpContext, &TWinControl::SetHelpContext, 0)
          .Boolean("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, false)
          .Protected()
          .Integer("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder, -1)
          .Boolean("Ctl3D", &TWinControl::Ctl3D, &TWinControl::SetCtl3D)
          .Boolean("ParentCtl3D", &TWinControl::ParentCtl3D, &TWinControl::SetParentCtl3D, true)
          .Event("OnEnter", &TWinControl::OnEnter)
          .Event("OnExit", &TWinControl::OnExit)
          .Event("OnKeyDown", &TWinControl::OnKeyDown)
          .Event("OnKeyPress", &TWinControl::OnKeyPress)
          .Event("OnKeyUp", &TWinControl::OnKeyUp)
          .Build();
  return info;
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
  // The form is told while the parent link still stands, because GetParentForm climbs that link.
  if (Parent()) {
    if (TForm* form = GetParentForm(this)) form->ControlDestroying(this);
  }
  if (handle_) DestroyWindowHandle();
  // Child controls go with their parent, the last inserted first.
  while (!controls_.empty()) {
    // The child leaves the list and loses its parent link before Free, so its destructor does not
    // reach back into this half-destroyed control.
    TControl* c = controls_.back();
    controls_.pop_back();
    c->parent_ = nullptr;
    c->Free();
  }
  tab_list_.clear();
}

// Messages sent while a window goes down run through virtual methods. Inside the destructor those
// no longer reach a derived class; here they still do.
void TWinControl::BeforeDestruction() {
  TControl::BeforeDestruction();
  if (handle_) DestroyWindowHandle();
}

// ---- Window creation and destruction ---------------------------------------------------------

HWND TWinControl::Handle() {
  HandleNeeded();
  return handle_;
}

void TWinControl::HandleNeeded() {
  if (handle_) return;
  if (Parent()) Parent()->HandleNeeded();
  CreateWnd();
}

void TWinControl::CreateParams(TCreateParams& p) {
  p = TCreateParams{};
  p.Caption = StoredText();
  p.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (tab_stop_) p.Style |= WS_TABSTOP;
  if (!Enabled()) p.Style |= WS_DISABLED;
  p.X = Left();
  p.Y = Top();
  p.Width = Width();
  p.Height = Height();
  // Handle() creates the parent's window if it has none. A 0 here together with WS_CHILD makes
  // CreateWnd raise.
  p.WndParent = Parent() ? Parent()->Handle() : 0;
  p.WindowClass.lpfnWndProc = &DefWindowProc;
  p.WindowClass.hInstance = kApplicationInstance;
  p.WindowClass.background = gdi::ColorToRGB(clBtnFace);
  p.WinClassName = ClassName();
}

// Takes over the record of an existing window class, so that CreateWnd keeps that class's
// procedure as def_wnd_proc_. An unknown name leaves the record as it was.
void TWinControl::CreateSubClass(TCreateParams& p, const char* class_name) {
  WNDCLASS wc;
  if (GetClassInfo(class_name, wc)) p.WindowClass = wc;
}

void TWinControl::CreateWnd() {
  TCreateParams params;
  CreateParams(params);
  if ((params.Style & WS_CHILD) && params.WndParent == 0)
    throw EInvalidOperation("Control '" + Name() + "' has no parent window");
  // Kept because the registered class gets InitWndProc in its place; DefaultHandler and the text
  // functions call this one.
  def_wnd_proc_ = params.WindowClass.lpfnWndProc ? params.WindowClass.lpfnWndProc : &DefWindowProc;
  WNDCLASS registered;
  // A class of this name that already starts with InitWndProc is reused. Any other is registered
  // with that procedure, without which the new window would not be attached to its control.
  if (!GetClassInfo(params.WinClassName, registered) ||
      registered.lpfnWndProc != &TWinControl::InitWndProc) {
    WNDCLASS wc = params.WindowClass;
    wc.lpfnWndProc = &TWinControl::InitWndProc;
    wc.lpszClassName = params.WinClassName;
    RegisterClass(wc);
  }
  g_creation_control = this;
  try {
    CreateWindowHandle(params);
  } catch (...) {
    // A creation that fails before its first message leaves the pointer set, and the next window
    // would then attach to the wrong control.
    g_creation_control = nullptr;
    throw;
  }
  g_creation_control = nullptr;
  if (!handle_) throw rtl::EOutOfResources("Error creating window");
  // A new window does not know the control's font. The last argument, 0, asks for no redraw, where
  // FontChanged passes 1.
  SendMessage(handle_, WM_SETFONT, WPARAM(Font().Handle()), 0);
}

void TWinControl::CreateWindowHandle(const TCreateParams& p) {
  SetWindowHandle(CreateWindowEx(p.ExStyle, p.WinClassName.c_str(), p.Caption.c_str(), p.Style, p.X,
                                 p.Y, p.Width, p.Height, p.WndParent, 0, kApplicationInstance,
                                 p.Param));
}

// Goes through the children first so that each saves its text; destroying this window alone would
// take theirs along unsaved.
void TWinControl::DestroyHandle() {
  if (!handle_) return;
  for (TControl* c : controls_)
    if (auto* w = dynamic_cast<TWinControl*>(c)) w->DestroyHandle();
  DestroyWnd();
}

void TWinControl::DestroyWnd() {
  // The text stays with the control while it has no window.
  const auto length = CallWindowProc(def_wnd_proc_, handle_, WM_GETTEXTLENGTH, 0, 0);
  // One byte more for the terminating zero, which the count returned by WM_GETTEXT leaves out: a
  // text of 5 characters gets a buffer of 6 and is cut back to 5. A negative length counts as 0.
  std::string text(std::size_t(std::max<LRESULT>(length, 0)) + 1, '\0');
  const auto copied = CallWindowProc(def_wnd_proc_, handle_, WM_GETTEXT, text.size(),
                                     reinterpret_cast<LPARAM>(text.data()));
  text.resize(std::size_t(std::clamp<LRESULT>(copied, 0, LRESULT(text.size()) - 1)));
  StoredText() = text;
  DestroyWindowHandle();
}

void TWinControl::DestroyWindowHandle() {
  const HWND h = handle_;
  DestroyWindow(h);
  // WM_NCDESTROY may already have cleared handle_ during the call. The comparison also spares a
  // different window that has taken its place.
  if (handle_ == h) handle_ = 0;
  showing_ = false;
}

// Does nothing without a window. A control that is not showing loses its window here and gets a
// new one when Handle or UpdateShowing next needs it.
void TWinControl::RecreateWnd() {
  if (!handle_) return;
  DestroyHandle();
  UpdateShowing();
}

TWinControl* TWinControl::FindControl(HWND hwnd) {
  if (!hwnd || !IsWindow(hwnd)) return nullptr;
  // Only a window running StdWndProc has a control in its user data; in any other window that
  // value could mean anything.
  if (GetWindowLongPtr(hwnd, GWL_WNDPROC) !=
      reinterpret_cast<std::intptr_t>(&TWinControl::StdWndProc))
    return nullptr;
  return reinterpret_cast<TWinControl*>(GetWindowLongPtr(hwnd, GWL_USERDATA));
}

// Handles a window's first message only: it attaches the control, swaps the procedure and passes
// the same message on, so the control misses nothing.
LRESULT TWinControl::InitWndProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  TWinControl* control = g_creation_control;
  if (!control) return DefWindowProc(hwnd, msg, wparam, lparam);
  // Cleared before the message is handled, since a handler may create further windows that must
  // not attach to this control.
  g_creation_control = nullptr;
  // Set before CreateWindowEx returns, so that handlers running during creation can already use
  // the handle.
  control->handle_ = hwnd;
  SetWindowLongPtr(hwnd, GWL_USERDATA, reinterpret_cast<std::intptr_t>(control));
  SetWindowLongPtr(hwnd, GWL_WNDPROC, reinterpret_cast<std::intptr_t>(&TWinControl::StdWndProc));
  return StdWndProc(hwnd, msg, wparam, lparam);
}

LRESULT TWinControl::StdWndProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  auto* control = reinterpret_cast<TWinControl*>(GetWindowLongPtr(hwnd, GWL_USERDATA));
  if (!control) return DefWindowProc(hwnd, msg, wparam, lparam);
  TMessage m{msg, wparam, lparam, 0};
  control->MainWndProc(m);
  return m.Result;
}

// An exception must not unwind through the window system's calling code, so it stops here and is
// reported to Application.
void TWinControl::MainWndProc(TMessage& m) {
  try {
    WndProc(m);
  } catch (...) {
    Application->HandleException(this);
  }
}

// ---- Children, bounds, showing -----------------------------------------------------------------

void TWinControl::SetParent(TWinControl* parent) {
  if (parent == Parent()) return;
  // The window hangs under the old parent's window, so it goes before the move. A new one is made
  // at once only if the new parent is showing.
  if (handle_) DestroyHandle();
  TControl::SetParent(parent);
  if (parent && parent->Showing()) UpdateShowing();
}

void TWinControl::InsertControl(TControl* control) {
  controls_.push_back(control);
  auto* w = dynamic_cast<TWinControl*>(control);
  if (w && w->InTabList()) tab_list_.push_back(w);
}

void TWinControl::RemoveControl(TControl* control) {
  if (TForm* form = GetParentForm(this)) form->ControlDestroying(control);
  controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
  // A control that never entered the tab list is not found, and the list stays as it was.
  tab_list_.erase(std::remove(tab_list_.begin(), tab_list_.end(), control), tab_list_.end());
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
  TControl::SetBounds(left, top, width, height);
  if (handle_) MoveWindow(handle_, left, top, width, height, true);
}

// Needs this control and all its ancestors to be visible and the topmost to be a form; a visible
// tree without a form does not show.
bool TWinControl::Showing() const {
  const TControl* c = this;
  for (; c->Parent(); c = c->Parent())
    if (!c->Visible()) return false;
  return c->Visible() && dynamic_cast<const TForm*>(c) != nullptr;
}

// Brings the window in line with Showing(). The children are handled before this window is shown,
// so that they are in place when it appears.
void TWinControl::UpdateShowing() {
  if (Showing()) {
    HandleNeeded();
    // A child whose window cannot be made must not keep this window and its other children
    // hidden (a person could then neither see nor close the form): show the rest, then report
    // the first failure.
    std::exception_ptr failure;
    // Loops over a copy, because creating a window runs handlers that may change controls_.
    for (TControl* c : std::vector<TControl*>(controls_)) {
      if (auto* w = dynamic_cast<TWinControl*>(c)) {
        try {
          w->UpdateShowing();
        } catch (...) {
          if (!failure) failure = std::current_exception();
        }
      }
    }
    if (!showing_) {
      // Set before ShowWindow, whose messages can lead back into this method.
      showing_ = true;
      ShowWindow(handle_, SW_SHOW);
    }
    if (failure) std::rethrow_exception(failure);
  } else if (handle_ && showing_) {
    // Child windows disappear with their parent, so the children are not visited and keep their
    // own showing_.
    showing_ = false;
    ShowWindow(handle_, SW_HIDE);
  }
}

// ---- Focus and tab order ---------------------------------------------------------------------

bool TWinControl::Focused() const {
  return handle_ != 0 && GetFocus() == handle_;
}

bool TWinControl::CanFocus() const {
  for (const TControl* c = this; c; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

void TWinControl::SetFocus() {
  TForm* form = GetParentForm(this);
  // A form that is not showing cannot pass on the focus, so it records the control as its active
  // one instead.
  if (form && form != this && !form->Showing()) {
    form->SetActiveControl(this);
    return;
  }
  if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  win::SetFocus(Handle());
}

int TWinControl::TabOrder() const {
  // A position read from a form description is answered as recorded until FixupTabList applies it.
  if (pending_tab_order_ >= 0) return pending_tab_order_;
  if (!Parent()) return -1;
  const auto& list = Parent()->tab_list_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : int(it - list.begin());
}

void TWinControl::SetTabOrder(int order) {
  // Siblings may still be missing while loading, so the position is only noted here for
  // FixupTabList.
  if (HasState(csLoading)) {
    pending_tab_order_ = order;
    return;
  }
  if (!Parent() || !InTabList()) return;
  auto& list = Parent()->tab_list_;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  const int count = int(list.size());
  // The control is already out of the list, so this is its final position: in A, B, C, moving A to
  // 1 gives B, A, C. Negative orders go first, too large ones last.
  const int at = std::clamp(order, 0, count);
  list.insert(list.begin() + at, this);
}

void TWinControl::SetTabStop(bool value) {
  if (value == tab_stop_) return;
  tab_stop_ = value;
  // An existing window carries its own copy of the style; for a later one CreateParams sets the
  // bit.
  if (handle_) {
    const auto style = GetWindowLongPtr(handle_, GWL_STYLE);
    SetWindowLongPtr(handle_, GWL_STYLE,
                     value ? (style | WS_TABSTOP) : (style & ~std::intptr_t(WS_TABSTOP)));
  }
}

// Applies the positions noted while loading, here and in all levels of tab children below.
void TWinControl::FixupTabList() {
  std::vector<std::pair<long long, TWinControl*>> keyed;
  for (std::size_t i = 0; i < tab_list_.size(); ++i) {
    TWinControl* c = tab_list_[i];
    // Recorded orders are the keys; the other children get keys from 2^32 up, above any int, and
    // so follow in their present order. With orders 1, none and 0, the result is the third, first
    // and second child.
    const long long key =
        c->pending_tab_order_ >= 0 ? c->pending_tab_order_ : (1LL << 32) + (long long)i;
    keyed.emplace_back(key, c);
    c->pending_tab_order_ = -1;
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < keyed.size(); ++i) tab_list_[i] = keyed[i].second;
  for (TWinControl* c : tab_list_) c->FixupTabList();
}

// Depth first: a control is followed directly by its own tab children, before its next sibling.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const {
  for (TWinControl* c : tab_list_) {
    list.push_back(c);
    c->GetTabOrderList(list);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool forward,
                                          bool check_tab_stop) const {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  const int n = int(list.size());
  if (n == 0) return nullptr;
  auto it = std::find(list.begin(), list.end(), current);
  // A control not in the list, or null, gives -1: forward then starts at the first entry and
  // backward at the last.
  int i = it == list.end() ? -1 : int(it - list.begin());
  for (int step = 0; step < n; ++step) {
    if (forward)
      i = (i + 1) % n;
    else
      i = (i <= 0) ? n - 1 : i - 1;
    TWinControl* c = list[std::size_t(i)];
    // The walk wraps around, so from the last of 3 entries forward goes to index 0. Arriving back
    // at the start means no other control qualifies.
    if (c == current) break;
    if (c->CanFocus() && (!check_tab_stop || c->TabStop())) return c;
  }
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool forward, bool check_tab_stop) {
  if (TWinControl* next = FindNextControl(current, forward, check_tab_stop)) next->SetFocus();
}

// ---- Messages -------------------------------------------------------------------------------

void TWinControl::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_SETFOCUS:
      // The window's own procedure takes in the focus before the form starts its focus processing.
      DefaultHandler(m);
      if (TForm* form = GetParentForm(this); form && form != this) form->SetFocusedControl(this);
      return;
    case WM_CHAR:
      WMChar(m);
      return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      WMKeyDown(m);
      return;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      WMKeyUp(m);
      return;
    case WM_COMMAND:
      ReflectToChild(m, CN_COMMAND);
      return;
    case WM_CTLCOLOR:
      ReflectToChild(m, CN_CTLCOLOR);
      return;
    case CN_CTLCOLOR:
      CtlColor(m);
      return;
    case CM_ENTER:
      DoEnter();
      return;
    case WM_GETOBJECT:
      DefaultHandler(m);
      // LParam points to the record to fill in. The control adds its facts only after the default
      // procedure has answered with a nonzero Result.
      if (m.Result && m.LParam) GetAccessibleFacts(*reinterpret_cast<AccessibleFacts*>(m.LParam));
      return;
    case CM_EXIT:
      DoExit();
      return;
    case CM_VISIBLECHANGED:
      // Without a window there is nothing to hide, and one is made only under a parent that is
      // showing.
      if (handle_ || (Parent() && Parent()->Showing())) UpdateShowing();
      return;
    case CM_ENABLEDCHANGED:
      if (handle_) EnableWindow(handle_, Enabled());
      return;
    case WM_NCDESTROY:
      // This is the last message a window gets. DefaultHandler needs handle_ to pass it on, so the
      // handle is cleared afterwards.
      DefaultHandler(m);
      handle_ = 0;
      showing_ = false;
      return;
    default:
      TControl::WndProc(m);
  }
}

void TWinControl::DefaultHandler(TMessage& m) {
  if (IsLibraryMessage(m.Msg)) {
    m.Result = 0;
    return;
  }
  if (handle_) {
    m.Result = CallWindowProc(def_wnd_proc_, handle_, m.Msg, m.WParam, m.LParam);
    return;
  }
  TControl::DefaultHandler(m);
}

// While a window exists it holds the current text, so its own procedure is asked; the stored text
// serves only a control without a window.
std::size_t TWinControl::CopyText(char* buffer, std::size_t size) const {
  if (!handle_) return TControl::CopyText(buffer, size);
  const LRESULT copied = CallWindowProc(def_wnd_proc_, handle_, WM_GETTEXT, WPARAM(size),
                                        reinterpret_cast<LPARAM>(buffer));
  return std::size_t(std::max<LRESULT>(copied, 0));
}

void TWinControl::WMChar(TMessage& m) {
  char key = char(m.WParam & 0xFF);
  KeyPress(key);
  // A handler swallows the character by setting it to zero; any other change is what the window's
  // own procedure receives.
  if (key == '\0') {
    m.Result = 0;
    return;
  }
  // Going through unsigned char avoids sign extension: where char is signed, 0xE9 would otherwise
  // become a huge WParam.
  m.WParam = WPARAM(static_cast<unsigned char>(key));
  DefaultHandler(m);
}

void TWinControl::WMKeyDown(TMessage& m) {
  WORD key = WORD(m.WParam);
  KeyDown(key, KeyShiftState());
  // As with characters, a key set to zero by the handler goes no further, and a changed key
  // replaces the original.
  if (key == 0) {
    m.Result = 0;
    return;
  }
  m.WParam = key;
  DefaultHandler(m);
}

void TWinControl::WMKeyUp(TMessage& m) {
  WORD key = WORD(m.WParam);
  KeyUp(key, KeyShiftState());
  if (key == 0) {
    m.Result = 0;
    return;
  }
  m.WParam = key;
  DefaultHandler(m);
}

// LParam holds the child's window in both messages. If it is 0, as for a menu command, or belongs
// to no control, the message gets default handling.
void TWinControl::ReflectToChild(TMessage& m, UINT reflected) {
  TWinControl* child = FindControl(HWND(m.LParam));
  if (child && child != this) {
    m.Result = child->Perform(reflected, m.WParam, m.LParam);
    return;
  }
  DefaultHandler(m);
}

void TWinControl::DoEnter() {
  TraceEvent(*this, "OnEnter");
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  TraceEvent(*this, "OnExit");
  if (OnExit) OnExit(this);
}

void TWinControl::KeyPress(char& key) {
  TraceEvent(*this, "OnKeyPress");
  if (OnKeyPress) OnKeyPress(this, key);
}

void TWinControl::KeyDown(WORD& key, TShiftState shift) {
  if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(WORD& key, TShiftState shift) {
  if (OnKeyUp) OnKeyUp(this, key, shift);
}

void TWinControl::CtlColor(TMessage& m) {
  HDC dc = reinterpret_cast<HDC>(m.WParam);
  const COLORREF background = gdi::ColorToRGB(Color());
  if (dc) {
    dc->SetTextColor(gdi::ColorToRGB(Font().Color()));
    dc->SetBkColor(background);
  }
  // One is added so that black, whose value is 0, still gives a nonzero Result.
  m.Result = LRESULT(background) + 1;
}

void TWinControl::FontChanged() {
  if (handle_) {
    SendMessage(handle_, WM_SETFONT, WPARAM(Font().Handle()), 1);
    InvalidateRect(handle_, nullptr, true);
  }
  // Sent even without a window, since the children must follow the font whether or not windows
  // exist.
  NotifyChildren(CM_PARENTFONTCHANGED);
}

void TWinControl::ColorChanged() {
  if (handle_) InvalidateRect(handle_, nullptr, true);
  NotifyChildren(CM_PARENTCOLORCHANGED);
}

void TWinControl::NotifyChildren(UINT msg) {
  // Loops over a copy, as a child's handler may change controls_.
  for (TControl* c : std::vector<TControl*>(controls_)) c->Perform(msg, 0, 0);
}

TForm* GetParentForm(const TControl* control) {
  // The topmost control decides: a form without a parent yields itself, and a tree whose root is
  // not a form yields null.
  if (!control) return nullptr;
  while (control->Parent()) control = control->Parent();
  return dynamic_cast<TForm*>(const_cast<TControl*>(control));
}

// Reads the three keys as they are at the call; the mouse button and double-click bits stay clear.
TShiftState KeyShiftState() {
  TShiftState s = 0;
  if (GetKeyShift()) s |= ssShift;
  if (GetKeyControl()) s |= ssCtrl;
  if (GetKeyAlt()) s |= ssAlt;
  return s;
}

}  // namespace vcl
