// The window system: windows, window classes, messages, focus, global memory, the clipboard and
// the profile, in the shape the class library above expects of a 16-bit desktop window system.
//
// Everything runs on one thread. SendMessage calls the window procedure at once (re-entrantly);
// PostMessage queues. Input reaches the system from a display or a script through the Input*
// functions at the end of this header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "gdi/gdi.h"

namespace win {

using UINT = std::uint32_t;
using DWORD = std::uint32_t;
using WORD = std::uint16_t;
using BOOL = int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using HWND = std::uint32_t;       // 0: no window
using HMENU = std::uint32_t;      // for child windows: the control id
using HGLOBAL = std::uint16_t;    // 16-bit global memory handle, 0: none
using HINSTANCE = std::uint16_t;  // the application's instance handle, or a global handle
using HDC = gdi::DC*;
using HFONT = gdi::HFONT;
using COLORREF = gdi::COLORREF;
using RECT = gdi::Rect;
using POINT = gdi::Point;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

constexpr WORD LOWORD(std::uintptr_t v) { return WORD(v & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t v) { return WORD((v >> 16) & 0xFFFF); }
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return LPARAM(DWORD(lo) | DWORD(hi) << 16); }
// Signed client coordinates of mouse messages (negative while the mouse is captured outside).
constexpr int GET_X_LPARAM(LPARAM lp) { return std::int16_t(LOWORD(std::uintptr_t(lp))); }
constexpr int GET_Y_LPARAM(LPARAM lp) { return std::int16_t(HIWORD(std::uintptr_t(lp))); }

// ---- Messages ------------------------------------------------------------------------------
inline constexpr UINT WM_NULL = 0x0000, WM_CREATE = 0x0001, WM_DESTROY = 0x0002,
                      WM_MOVE = 0x0003, WM_SIZE = 0x0005, WM_ACTIVATE = 0x0006,
                      WM_SETFOCUS = 0x0007, WM_KILLFOCUS = 0x0008, WM_ENABLE = 0x000A,
                      WM_SETTEXT = 0x000C, WM_GETTEXT = 0x000D, WM_GETTEXTLENGTH = 0x000E,
                      WM_PAINT = 0x000F, WM_CLOSE = 0x0010, WM_QUIT = 0x0012,
                      WM_ERASEBKGND = 0x0014, WM_SHOWWINDOW = 0x0018, WM_ACTIVATEAPP = 0x001C,
                      WM_SETFONT = 0x0030, WM_GETFONT = 0x0031, WM_NCCREATE = 0x0081,
                      WM_NCDESTROY = 0x0082, WM_GETDLGCODE = 0x0087, WM_KEYDOWN = 0x0100,
                      WM_KEYUP = 0x0101, WM_CHAR = 0x0102, WM_SYSKEYDOWN = 0x0104,
                      WM_SYSKEYUP = 0x0105, WM_SYSCHAR = 0x0106, WM_COMMAND = 0x0111,
                      WM_TIMER = 0x0113, WM_CTLCOLOR = 0x0019, WM_MOUSEMOVE = 0x0200,
                      WM_LBUTTONDOWN = 0x0201, WM_LBUTTONUP = 0x0202, WM_LBUTTONDBLCLK = 0x0203,
                      WM_CUT = 0x0300, WM_COPY = 0x0301, WM_PASTE = 0x0302, WM_CLEAR = 0x0303,
                      WM_UNDO = 0x0304, WM_USER = 0x0400;

// Edit messages. EM_SETSEL: lParam = MAKELPARAM(start, end), end 0xFFFF meaning "to the end";
// EM_GETSEL returns MAKELPARAM(start, end).
inline constexpr UINT EM_GETSEL = WM_USER + 0, EM_SETSEL = WM_USER + 1,
                      EM_REPLACESEL = WM_USER + 18, EM_LIMITTEXT = WM_USER + 21,
                      EM_CANUNDO = WM_USER + 22, EM_UNDO = WM_USER + 23,
                      EM_GETMODIFY = WM_USER + 8, EM_SETMODIFY = WM_USER + 9,
                      EM_SETREADONLY = WM_USER + 31, EM_EMPTYUNDOBUFFER = WM_USER + 29;
// Edit messages of this window system alone, for assistive technology (a magnifier following
// the caret, a screen reader reading what is under the mouse); all in client coordinates, as
// the window paints its text (font, alignment, scrolling, margins).
// EM_GETCHARRECT: wParam = a character offset, lParam = a RECT* that gets the box the character
// is drawn in (where it would be when scrolled out of view); the offset at the end of a line or
// of the text gets a caret-wide box there. Returns 1, or 0 for an offset past the text's end.
// EM_CHARATPOINT: lParam = a const POINT*; returns the offset of the character drawn there, or
// -1 when the point lies on none (beyond the text, outside the part of the window it shows in).
inline constexpr UINT EM_GETCHARRECT = WM_USER + 0x80, EM_CHARATPOINT = WM_USER + 0x81;
// List box messages.
inline constexpr UINT LB_ADDSTRING = WM_USER + 1 + 0x100, LB_INSERTSTRING = WM_USER + 2 + 0x100,
                      LB_DELETESTRING = WM_USER + 3 + 0x100, LB_RESETCONTENT = WM_USER + 5 + 0x100,
                      LB_SETCURSEL = WM_USER + 7 + 0x100, LB_GETCURSEL = WM_USER + 9 + 0x100,
                      LB_GETTEXT = WM_USER + 10 + 0x100, LB_GETTEXTLEN = WM_USER + 11 + 0x100,
                      LB_GETCOUNT = WM_USER + 12 + 0x100, LB_GETTOPINDEX = WM_USER + 15 + 0x100,
                      LB_SETTOPINDEX = WM_USER + 24 + 0x100,
                      LB_GETITEMRECT = WM_USER + 25 + 0x100,
                      LB_SETITEMHEIGHT = WM_USER + 33 + 0x100,
                      LB_GETITEMHEIGHT = WM_USER + 34 + 0x100;
inline constexpr LRESULT LB_ERR = -1, LB_ERRSPACE = -2;
// LB_GETITEMRECT: wParam = the item, lParam = a RECT* that gets its row in client coordinates
// (rows above or below the visible part lie outside the client area); LB_ERR for no such item.
// Button messages.
inline constexpr UINT BM_GETSTATE = WM_USER + 2, BM_SETSTATE = WM_USER + 3,
                      BM_SETSTYLE = WM_USER + 4, BM_CLICK = WM_USER + 99;
// BM_GETSTATE bits.
inline constexpr LRESULT BST_PUSHED = 0x0004, BST_FOCUS = 0x0008;
// WM_ACTIVATE wParam.
inline constexpr WPARAM WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2;

// WM_COMMAND: wParam = control id, lParam = MAKELPARAM(notification, child hwnd low word) is
// not enough for our 32-bit handles, so here wParam = MAKELPARAM(id, notification) and
// lParam = the child's HWND (the later window systems' layout).
inline constexpr WORD EN_SETFOCUS = 0x0100, EN_KILLFOCUS = 0x0200, EN_CHANGE = 0x0300,
                      EN_UPDATE = 0x0400, EN_MAXTEXT = 0x0501, BN_CLICKED = 0,
                      LBN_SELCHANGE = 1, LBN_DBLCLK = 2;

// WM_CTLCOLOR: sent to the parent before a child paints; wParam = HDC (already holding the
// child's font), lParam = the child's HWND. The parent may set the DC's text and background
// colours and returns the background colour as COLORREF + 1 (0: use the class default).
// WM_GETDLGCODE answers.
inline constexpr UINT DLGC_WANTARROWS = 0x0001, DLGC_WANTTAB = 0x0002,
                      DLGC_WANTALLKEYS = 0x0004, DLGC_WANTMESSAGE = 0x0004,
                      DLGC_HASSETSEL = 0x0008, DLGC_DEFPUSHBUTTON = 0x0010,
                      DLGC_UNDEFPUSHBUTTON = 0x0020, DLGC_RADIOBUTTON = 0x0040,
                      DLGC_WANTCHARS = 0x0080, DLGC_STATIC = 0x0100, DLGC_BUTTON = 0x2000;

// ---- Styles ---------------------------------------------------------------------------------
inline constexpr DWORD WS_OVERLAPPED = 0x00000000, WS_POPUP = 0x80000000, WS_CHILD = 0x40000000,
                       WS_MINIMIZE = 0x20000000, WS_VISIBLE = 0x10000000,
                       WS_DISABLED = 0x08000000, WS_CLIPSIBLINGS = 0x04000000,
                       WS_CLIPCHILDREN = 0x02000000, WS_MAXIMIZE = 0x01000000,
                       WS_CAPTION = 0x00C00000, WS_BORDER = 0x00800000, WS_DLGFRAME = 0x00400000,
                       WS_VSCROLL = 0x00200000, WS_HSCROLL = 0x00100000, WS_SYSMENU = 0x00080000,
                       WS_THICKFRAME = 0x00040000, WS_GROUP = 0x00020000, WS_TABSTOP = 0x00010000,
                       WS_MINIMIZEBOX = 0x00020000, WS_MAXIMIZEBOX = 0x00010000,
                       WS_OVERLAPPEDWINDOW = 0x00CF0000;
inline constexpr DWORD ES_LEFT = 0x0000, ES_CENTER = 0x0001, ES_RIGHT = 0x0002,
                       ES_MULTILINE = 0x0004, ES_UPPERCASE = 0x0008, ES_LOWERCASE = 0x0010,
                       ES_PASSWORD = 0x0020, ES_AUTOVSCROLL = 0x0040, ES_AUTOHSCROLL = 0x0080,
                       ES_NOHIDESEL = 0x0100, ES_OEMCONVERT = 0x0400, ES_READONLY = 0x0800,
                       ES_WANTRETURN = 0x1000;
inline constexpr DWORD BS_PUSHBUTTON = 0x0000, BS_DEFPUSHBUTTON = 0x0001;
inline constexpr DWORD SS_LEFT = 0x0000, SS_CENTER = 0x0001, SS_RIGHT = 0x0002,
                       SS_NOPREFIX = 0x0080;
inline constexpr DWORD LBS_NOTIFY = 0x0001, LBS_NOINTEGRALHEIGHT = 0x0100,
                       LBS_OWNERDRAWFIXED = 0x0010, LBS_HASSTRINGS = 0x0040;
inline constexpr DWORD WS_EX_DLGMODALFRAME = 0x0001, WS_EX_TOPMOST = 0x0008;

// ---- Window classes -------------------------------------------------------------------------
// Class styles: CS_DBLCLKS windows get WM_LBUTTONDBLCLK for the second press of a double click,
// others a second WM_LBUTTONDOWN.
inline constexpr UINT CS_DBLCLKS = 0x0008;
struct WNDCLASS {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  HINSTANCE hInstance = 0;
  COLORREF background = 0;  // the background colour WM_ERASEBKGND paints
  std::string lpszClassName;
};
bool RegisterClass(const WNDCLASS& wc);
bool GetClassInfo(std::string_view class_name, WNDCLASS& wc);
// The system classes, registered at start: "EDIT", "BUTTON", "STATIC", "LISTBOX", and
// "#32770" (message boxes).

// ---- Windows --------------------------------------------------------------------------------
// Creation sends WM_NCCREATE and WM_CREATE (lParam: a CREATESTRUCT*); returns 0 when the class
// is unknown, a procedure answers WM_NCCREATE with 0 or WM_CREATE with -1, or a failure was
// injected (FailWindowCreation).
struct CREATESTRUCT {
  void* lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy, cx, y, x;
  DWORD style;
  const char* lpszName;
  const char* lpszClass;
  DWORD dwExStyle;
};
HWND CreateWindowEx(DWORD ex_style, const char* class_name, const char* window_name, DWORD style,
                    int x, int y, int width, int height, HWND parent, HMENU menu,
                    HINSTANCE instance, void* param);
// Destroys the children first; WM_DESTROY then WM_NCDESTROY, the window's last message.
bool DestroyWindow(HWND hwnd);
bool IsWindow(HWND hwnd);

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);  // 0 for window 0
bool PostMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
// Default processing: WM_SETTEXT/WM_GETTEXT on the window text, WM_CLOSE destroys, and so on.
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

inline constexpr int GWL_WNDPROC = -4, GWL_HINSTANCE = -6, GWL_HWNDPARENT = -8, GWL_ID = -12,
                     GWL_STYLE = -16, GWL_EXSTYLE = -20, GWL_USERDATA = -21;
std::intptr_t GetWindowLongPtr(HWND hwnd, int index);
std::intptr_t SetWindowLongPtr(HWND hwnd, int index, std::intptr_t value);  // returns old

HWND GetParent(HWND hwnd);
inline constexpr UINT GW_HWNDFIRST = 0, GW_HWNDLAST = 1, GW_HWNDNEXT = 2, GW_HWNDPREV = 3,
                      GW_OWNER = 4, GW_CHILD = 5;
HWND GetWindow(HWND hwnd, UINT relation);  // children in creation order
HWND GetTopLevel(HWND hwnd);               // the window itself when it has no parent
std::string GetClassName(HWND hwnd);

inline constexpr int SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOW = 5;
bool ShowWindow(HWND hwnd, int cmd);
bool IsWindowVisible(HWND hwnd);  // itself and all its parents visible
bool EnableWindow(HWND hwnd, bool enable);
bool IsWindowEnabled(HWND hwnd);
bool MoveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint);
RECT GetWindowRect(HWND hwnd);  // in screen coordinates (top-level windows: their position)
RECT GetClientRect(HWND hwnd);  // (0, 0, width, height) of the client area
POINT ClientToScreen(HWND hwnd, POINT p);
POINT ScreenToClient(HWND hwnd, POINT p);
HWND ChildWindowFromPoint(HWND parent, POINT client_point);  // deepest visible child, or parent

// Window text without going through the procedure (what WM_GETTEXT's default returns).
std::string GetWindowTextDirect(HWND hwnd);
// Through the window procedure (WM_GETTEXTLENGTH, WM_GETTEXT).
std::string GetWindowText(HWND hwnd);
bool SetWindowText(HWND hwnd, const char* text);  // sends WM_SETTEXT

// ---- Focus, activation, capture -------------------------------------------------------------
// SetFocus sends WM_KILLFOCUS to the old window (wParam: the new one) and then WM_SETFOCUS to
// the new one (wParam: the old one); GetFocus already answers the new window during both.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hwnd);
HWND SetCapture(HWND hwnd);
void ReleaseCapture();
HWND GetCapture();

// ---- Painting -------------------------------------------------------------------------------
// Invalid regions are kept as one bounding rectangle per window; the message loop sends
// WM_PAINT to every window with an invalid region before it waits for input, parents before
// children, and then presents the changed part of each top-level surface to the display.
bool InvalidateRect(HWND hwnd, const RECT* rect, bool erase);  // nullptr: the whole client
struct PAINTSTRUCT {
  HDC hdc = nullptr;
  bool fErase = false;
  RECT rcPaint;
};
HDC BeginPaint(HWND hwnd, PAINTSTRUCT& ps);  // clipped to the invalid part, children excluded
void EndPaint(HWND hwnd, const PAINTSTRUCT& ps);
// The surface a top-level window draws into (its client area). It holds at most
// kMaxSurfaceSide pixels each way, the top-left part of a larger window (about 256 MB at most,
// where the whole of a 32767-pixel window would take 4 GB); what lies beyond is not drawn.
inline constexpr int kMaxSurfaceSide = 8192;
const gdi::Surface* GetWindowSurface(HWND top_level);
// Paints everything pending now (what the loop does before waiting).
void UpdateAllWindows();

// Caret: one per focused window, drawn by the window system over the window's pixels.
bool CreateCaret(HWND hwnd, int width, int height);
bool SetCaretPos(int x, int y);
bool ShowCaret(HWND hwnd);
bool DestroyCaret();
// Where the caret is drawn now, for displays that blink it: its top-level window and its
// rectangle in that window's surface. False when no caret is showing.
bool GetCaretRect(HWND& top_level, RECT& surface_rect);

// ---- The message loop -----------------------------------------------------------------------
struct MSG {
  HWND hwnd = 0;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};
// Waits for the next message (posted messages first, then paints, then input from the input
// sources). False when it is WM_QUIT.
bool GetMessage(MSG& msg);
inline constexpr UINT PM_NOREMOVE = 0, PM_REMOVE = 1;
bool PeekMessage(MSG& msg, UINT remove);
// For WM_KEYDOWN that types a character, posts the WM_CHAR (WM_SYSCHAR with Alt) for it.
bool TranslateMessage(const MSG& msg);
LRESULT DispatchMessage(const MSG& msg);
void PostQuitMessage(int exit_code);
int QuitCode();  // the code of the last PostQuitMessage

// ---- Accessibility --------------------------------------------------------------------------
// What an assistive technology (a screen reader) needs to know of a window, asked of the window
// procedure itself with WM_GETOBJECT, lParam = an AccessibleFacts* to fill in; the answer is 1
// when it did. The system classes give what they know (the role of their class, the window
// text as name); the class library above refines it (the label that names a field, the value of
// an amount). States that the window system keeps itself (focus, visibility, enabled, the
// selection of a list box) are read from it directly.
inline constexpr UINT WM_GETOBJECT = 0x003D;
enum class AccessibleRole : std::uint8_t {
  Unknown,
  Frame,       // a top-level window
  Alert,       // a message box
  Panel,       // a child window of no particular kind
  Label,       // static text
  Entry,       // an edit field
  PushButton,
  List,        // a list box; its items are its children
};
struct AccessibleFacts {
  AccessibleRole role = AccessibleRole::Unknown;
  std::string name;         // Windows-1252, as every text here
  std::string description;  // said after the name: a message box's text, an amount in words
  HWND labelled_by = 0;     // the label window whose caption is the name, if any
  bool read_only = false;   // an entry that takes no typing
  int caret = -1;           // an entry's caret offset (EM_GETSEL gives its selection)
  bool has_value = false;   // a number stands behind the window (an amount field)
  double value = 0;
};
// The facts of HWND through its window procedure; a window that does not answer is Unknown.
AccessibleFacts GetAccessibleFacts(HWND hwnd);
// The defaults of a system class with ROLE, for its procedure's answer to WM_GETOBJECT:
// fills the facts at LPARAM and returns 1.
LRESULT DefAccessibleFacts(HWND hwnd, AccessibleRole role, LPARAM lparam);

// ---- Message boxes --------------------------------------------------------------------------
inline constexpr UINT MB_OK = 0x0000, MB_OKCANCEL = 0x0001, MB_ICONSTOP = 0x0010,
                      MB_ICONHAND = 0x0010, MB_ICONINFORMATION = 0x0040, MB_APPLMODAL = 0x0000,
                      MB_TASKMODAL = 0x2000;
inline constexpr int IDOK = 1, IDCANCEL = 2;
// A modal box (its own window of class "#32770" with the text, the icon and an OK button)
// running a nested message loop until it is dismissed with the button, Return, Escape or Space.
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);
// Observers see every box as it opens (the state dump lists them).
void SetMessageBoxObserver(std::function<void(const std::string& caption, const std::string& text)>);

// ---- Global memory --------------------------------------------------------------------------
inline constexpr UINT GMEM_FIXED = 0x0000, GMEM_MOVEABLE = 0x0002, GMEM_ZEROINIT = 0x0040,
                      GMEM_DDESHARE = 0x2000;
HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);  // 0 when no memory (or a failure was injected)
HGLOBAL GlobalFree(HGLOBAL h);                 // 0 on success, h when h is not a live block
void* GlobalLock(HGLOBAL h);
bool GlobalUnlock(HGLOBAL h);
DWORD GlobalSize(HGLOBAL h);
struct GlobalAccount {
  long live = 0, allocated = 0, freed = 0, failed = 0;
};
GlobalAccount GetGlobalAccount();
// The instance handle the window system gives the application; never equal to a global handle.
inline constexpr HINSTANCE kApplicationInstance = 0x0001;

// ---- Faults for tests -----------------------------------------------------------------------
// The Nth call from now (1: the next) fails; 0 turns the injection off.
void FailGlobalAlloc(int nth);
void FailWindowCreation(int nth);

// ---- The screen, the profile, the clipboard -------------------------------------------------
inline constexpr int SM_CXSCREEN = 0, SM_CYSCREEN = 1, SM_CXBORDER = 5, SM_CYBORDER = 6,
                     SM_CXDLGFRAME = 7, SM_CYDLGFRAME = 8, SM_CYCAPTION = 4, SM_CXFRAME = 32,
                     SM_CYFRAME = 33;
int GetSystemMetrics(int index);
// Grows the client rectangle R to the outer rectangle of a top-level window with these styles
// (frame and caption; child windows have none). Top-level sizes passed to CreateWindowEx and
// MoveWindow are outer sizes; their client area (and surface) is what is left inside.
bool AdjustWindowRectEx(RECT& r, DWORD style, bool menu, DWORD ex_style);
int GetScreenPixelsPerInch();
// Reads the profile the platform was started with (see rtl/profile.h); DEFAULT when unset.
std::string GetProfileString(const std::string& section, const std::string& key,
                             const std::string& default_value);
void SetProfilePath(const std::string& path);  // "" for none

// Single-byte (Windows-1252) text on the clipboard, through the display.
bool SetClipboardText(const std::string& text);
std::string GetClipboardText();
bool HasClipboardText();
// The clipboard's text for a paste into HWND. True with TEXT when it is at hand. False when
// the display is still fetching it from another program: once the whole text is there, HWND
// gets a WM_PASTE, in turn with the input that came before it, and that paste's own call here
// gets the text. It never comes when HWND no longer has the focus by then, was destroyed, a
// later paste took its place, or the display gave it up.
bool GetPasteText(HWND hwnd, std::string& text);

// ---- Displays and input ---------------------------------------------------------------------
inline constexpr UINT VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10,
                      VK_CONTROL = 0x11, VK_MENU = 0x12, VK_ESCAPE = 0x1B, VK_SPACE = 0x20,
                      VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24,
                      VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28,
                      VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_NUMPAD0 = 0x60, VK_DECIMAL = 0x6E,
                      VK_F4 = 0x73, VK_F10 = 0x79;
// Keys '0'..'9' and 'A'..'Z' use their ASCII codes as virtual keys.
// Control characters that WM_CHAR brings: BackSpace, and Ctrl with C, V, X and Z (a letter with
// Ctrl types its position in the alphabet).
inline constexpr unsigned char CHAR_BACKSPACE = 0x08, CHAR_CTRL_C = 0x03, CHAR_CTRL_V = 0x16,
                               CHAR_CTRL_X = 0x18, CHAR_CTRL_Z = 0x1A, CHAR_DELETE = 0x7F;
inline constexpr UINT MOD_SHIFT = 1, MOD_CONTROL = 2, MOD_ALT = 4;
// Message key state of mouse messages.
inline constexpr WPARAM MK_LBUTTON = 0x0001, MK_SHIFT = 0x0004, MK_CONTROL = 0x0008;
bool GetKeyShift();    // modifier state of the key message being handled
bool GetKeyControl();
bool GetKeyAlt();

// What the window system needs from whatever shows its windows to a person.
class Display {
 public:
  virtual ~Display() = default;
  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;
  virtual int PixelsPerInch() const = 0;
  // A top-level window appeared, changed (caption, position, size, visibility) or went.
  virtual void TopLevelChanged(HWND top_level) = 0;
  virtual void TopLevelDestroyed(HWND top_level) = 0;
  // The part DIRTY (client coordinates) of a top-level window's surface has new pixels.
  virtual void Present(HWND top_level, const gdi::Surface& surface, const RECT& dirty) = 0;
  // The COUNT parts PARTS of a top-level window's surface have new pixels, to be shown
  // together: a display that sends pixels away sends these in one go. By default each part is
  // presented in turn.
  virtual void PresentParts(HWND top_level, const gdi::Surface& surface, const RECT* parts,
                            std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) Present(top_level, surface, parts[i]);
  }
  // Waits for input and delivers it through the Input* functions; returns false when there
  // will never be any more input (the loop then ends). TIMEOUT_MS < 0 waits for ever.
  virtual bool WaitInput(int timeout_ms) = 0;
  virtual void SetClipboard(const std::string& cp1252) = 0;
  virtual std::string GetClipboard() = 0;
  // The clipboard's text for a paste: true with TEXT when it is at hand (as GetClipboard
  // gives it). A display that has to ask another program may instead return false and go on
  // fetching while it delivers other input; it then hands in the whole text through
  // InputPasteText, or "" when it gives the paste up. A later request replaces one still
  // being fetched.
  virtual bool RequestPaste(std::string& text) {
    text = GetClipboard();
    return true;
  }
  // The picture a top-level window shows for itself in the desktop's title bar and task list
  // (the form's icon), as 0x00RRGGBB pixels; displays without one ignore it.
  virtual void SetIcon(HWND top_level, const gdi::Surface& icon) {
    (void)top_level;
    (void)icon;
  }
};
// The display the window system uses; the platform installs one at start.
void SetDisplay(Display* display);
Display* GetDisplay();

// Input sources polled before the display when the queue is empty (a script runner, say):
// each call may deliver input and returns false when it has nothing more to give.
void AddInputSource(std::function<bool()> source);

// Keyboard input to the window with the focus: key down (with the character it types, 0 for
// none, as TranslateMessage will post it) and key up. VK as above; MODS a MOD_* set. The
// keypad's decimal key types the locale's decimal separator, whatever its key cap says.
void InputKeyDown(UINT vk, UINT mods, unsigned char typed_char);
void InputKeyUp(UINT vk, UINT mods);
// Mouse input at a position in a top-level window's client area.
// LeftDoubleClick: a press that the display found to be the second of a double click (soon
// after the first, at about the same place).
enum class MouseAction { Move, LeftDown, LeftUp, LeftDoubleClick };
void InputMouse(HWND top_level, POINT client_point, MouseAction action, UINT mods);
// The person switched to another application (false) or back (true).
void InputActivateApp(HWND top_level, bool active);
// The close box, or Alt+F4: posts WM_CLOSE.
void InputClose(HWND top_level);
// The text a display fetched for the paste its RequestPaste left waiting ("": given up).
void InputPasteText(std::string text);

// Resets every window, class, account and hook (for tests that build several forms). The
// display, the input sources, the message box observer and the profile path are dropped too.
void ResetWindowSystem();

}  // namespace win
