// TWinControl: a control with a window of the window system.
//
// Window creation: CreateWnd fills a TCreateParams (CreateParams), registers the window class
// named in it under the control's class name with an initial window procedure, and calls
// CreateWindowHandle. The initial procedure attaches the new window to the object on its very
// first message (the object pointer goes to GWL_USERDATA and the procedure is replaced through
// GWL_WNDPROC by the class library's standard one), so every message, from the first, reaches
// the object's WndProc. What WndProc does not handle goes to DefaultHandler, which hands it to
// the class's original procedure (the system class's, such as "EDIT", or DefWindowProc).
//
// Focus: when a control's window receives the focus, the form runs the focus-lost processing of
// the control that had it (DoExit, firing OnExit), when the window focus has already moved, and
// then the focus-gained processing of the new one (DoEnter, firing OnEnter). Focus that leaves
// the application and comes back to the same control runs neither.
//
// Keys: every WM_CHAR runs KeyPress(char&) (firing OnKeyPress) before the window sees the
// character; a key left at #0 is discarded. WM_KEYDOWN / WM_KEYUP run KeyDown / KeyUp.
#pragma once

#include <string>
#include <vector>

#include "rtl/exceptions.h"
#include "vcl/control.h"

namespace vcl {

class TForm;

struct TCreateParams {
  std::string Caption;  // the initial window text (the text the control keeps)
  win::DWORD Style = 0;
  win::DWORD ExStyle = 0;
  int X = 0, Y = 0, Width = 0, Height = 0;
  win::HWND WndParent = 0;
  void* Param = nullptr;      // the creation parameter (CREATESTRUCT::lpCreateParams)
  win::WNDCLASS WindowClass;  // attributes and original procedure of the window class
  std::string WinClassName;   // the name the class is registered under (the class name)
};

class TWinControl : public TControl {
  VCL_CLASS_INFO()

 public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;

  // The window, created first when there is none yet (which needs the parent's window too).
  win::HWND Handle();
  win::HWND Handle() const { return handle_; }  // no creation from a const object
  bool HandleAllocated() const { return handle_ != 0; }
  void HandleNeeded();
  // Destroys the window (keeping its text in the control) and, for RecreateWnd, makes a new
  // one when the control is showing.
  void DestroyHandle();
  void RecreateWnd();
  // Destroys the window while the object is whole.
  void BeforeDestruction() override;

  // The object of a window the class library created, or nullptr.
  static TWinControl* FindControl(win::HWND hwnd);

  void SetParent(TWinControl* parent) override;
  void SetBounds(int left, int top, int width, int height) override;
  int ControlCount() const { return int(controls_.size()); }
  TControl* Controls(int index) const { return controls_.at(std::size_t(index)); }

  // The window has the input focus.
  bool Focused() const;
  // Enabled and visible, with every parent up to the form.
  bool CanFocus() const;
  // Gives the control's window the input focus (creating it when needed).
  virtual void SetFocus();

  // Position in the parent's tab order. While a form description is read the value is kept
  // and applied once the whole description has been read (FixupTabList).
  int TabOrder() const;
  void SetTabOrder(int order);
  bool TabStop() const { return tab_stop_; }
  void SetTabStop(bool value);
  // Whether a form description may place other controls on this one (forms: yes).
  virtual bool AcceptsControls() const { return false; }
  // False for controls that never take part in tab order (labels).
  virtual bool InTabList() const { return true; }
  // Applies the tab orders read from a form description to this control's children.
  void FixupTabList();
  // This control's descendants in tab order (children in their tab order, each followed by
  // its own descendants).
  void GetTabOrderList(std::vector<TWinControl*>& list) const;
  // The next (or previous) control after CURRENT in tab order that can take the focus and,
  // when CHECK_TAB_STOP, is a tab stop; wraps around. nullptr when there is none.
  TWinControl* FindNextControl(TWinControl* current, bool forward, bool check_tab_stop) const;
  void SelectNext(TWinControl* current, bool forward, bool check_tab_stop);

  bool Ctl3D() const { return ctl3d_; }
  void SetCtl3D(bool v) {
    ctl3d_ = v;
    parent_ctl3d_ = false;
  }
  bool ParentCtl3D() const { return parent_ctl3d_; }
  void SetParentCtl3D(bool v) { parent_ctl3d_ = v; }
  int HelpContext() const { return help_context_; }
  void SetHelpContext(int v) { help_context_ = v; }

  // Visible with every parent, and the top-level form shown.
  bool Showing() const;
  // Creates the windows of this control and its visible children when it is showing, and
  // shows or hides them.
  void UpdateShowing();

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyPressEvent OnKeyPress;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;

 protected:
  // Fills PARAMS: caption = the control's text, WS_CHILD | WS_CLIPSIBLINGS (plus WS_TABSTOP for
  // a tab stop, WS_DISABLED when disabled), position and size, the parent's window, the class
  // name = ClassName(), and the window class record of DefWindowProc.
  virtual void CreateParams(TCreateParams& params);
  // Takes the attributes and procedure of the system class CLASS_NAME ("EDIT", "BUTTON") into
  // PARAMS.WindowClass.
  void CreateSubClass(TCreateParams& params, const char* class_name);
  virtual void CreateWnd();
  // Creates the window from PARAMS with CreateWindowEx and stores it (SetWindowHandle).
  virtual void CreateWindowHandle(const TCreateParams& params);
  // Called before the window goes: keeps its text in the control.
  virtual void DestroyWnd();
  virtual void DestroyWindowHandle();
  // Stores the created window as the control's window.
  void SetWindowHandle(win::HWND hwnd) { handle_ = hwnd; }
  // The original procedure of the control's window class.
  win::WNDPROC DefWndProc() const { return def_wnd_proc_; }

  void WndProc(TMessage& message) override;
  void DefaultHandler(TMessage& message) override;
  // The window's text while the control has a window.
  std::size_t CopyText(char* buffer, std::size_t size) const override;

  // Focus-gained processing (CM_ENTER): fires OnEnter.
  virtual void DoEnter();
  // Focus-lost processing (CM_EXIT): fires OnExit.
  virtual void DoExit();
  // Fires OnKeyPress; KEY may be changed, #0 discards it.
  virtual void KeyPress(char& key);
  virtual void KeyDown(win::WORD& key, TShiftState shift);
  virtual void KeyUp(win::WORD& key, TShiftState shift);
  // WM_GETOBJECT: FACTS hold what the window's class said of itself; a control refines them.
  // Here: an entry or a list, which have no caption of their own, is named by its label
  // (FindLabelFor).
  virtual void GetAccessibleFacts(win::AccessibleFacts& facts);
  // WM_CTLCOLOR reflected from the parent: sets the DC's colours from the control's font and
  // colour and answers the background (COLORREF + 1).
  virtual void CtlColor(TMessage& message);
  void FontChanged() override;
  void ColorChanged() override;

  friend class TControl;
  friend class TForm;

 private:
  win::HWND handle_ = 0;
  win::WNDPROC def_wnd_proc_ = nullptr;
  std::vector<TControl*> controls_;
  std::vector<TWinControl*> tab_list_;
  int pending_tab_order_ = -1;
  bool tab_stop_ = false;
  bool ctl3d_ = true, parent_ctl3d_ = true;
  int help_context_ = 0;
  bool showing_ = false;

  static win::LRESULT InitWndProc(win::HWND, win::UINT, win::WPARAM, win::LPARAM);
  static win::LRESULT StdWndProc(win::HWND, win::UINT, win::WPARAM, win::LPARAM);
  void MainWndProc(TMessage& message);
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  void WMChar(TMessage& message);
  void WMKeyDown(TMessage& message);
  void WMKeyUp(TMessage& message);
  void WMSetFocus(TMessage& message);
  void ReflectToChild(TMessage& message, win::UINT reflected);
  void NotifyChildren(win::UINT msg);
};

// An operation a control cannot do in its state ("Cannot focus a disabled or invisible
// window", "Control 'X' has no parent window").
class EInvalidOperation : public rtl::Exception {
 public:
  using rtl::Exception::Exception;
};

// The form that CONTROL is on (its topmost parent, when that is a form), or nullptr.
TForm* GetParentForm(const TControl* control);

// The class library's current modifier state, from the window system.
TShiftState KeyShiftState();

}  // namespace vcl
