// TCoinfold's native window: the style adjustment, creation with a global memory block of the
// field's own as the window's instance handle, and the release of that block when the window
// is destroyed.
#include "coinfold/coinfold.h"

#include "win/win.h"

namespace coinfold {

using namespace win;

namespace {

// Indexed by the alignment: left, right, centre.
constexpr DWORD kAlignmentStyles[] = {ES_LEFT, ES_RIGHT, ES_CENTER};

// GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, and the block's size.
constexpr UINT kEditDataFlags = GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE;
constexpr DWORD kEditDataBytes = 256;
static_assert(kEditDataFlags == 0x2042);

}  // namespace

void TCoinfold::CreateParams(vcl::TCreateParams& params) {
  vcl::TCustomEdit::CreateParams(params);
  // One line that scrolls: the multi-line style only lets the text stand right-aligned.
  params.Style |= ES_MULTILINE | kAlignmentStyles[static_cast<int>(alignment_)] | ES_AUTOHSCROLL;
}

void TCoinfold::CreateWindowHandle(const vcl::TCreateParams& params) {
  edit_data_ = GlobalAlloc(kEditDataFlags, kEditDataBytes);
  // Without memory the window gets the application's instance, which is never freed.
  if (edit_data_ == 0) edit_data_ = kApplicationInstance;

  const HWND hwnd = CreateWindowEx(params.ExStyle, params.WinClassName.c_str(), "", params.Style,
                                   params.X, params.Y, params.Width, params.Height,
                                   params.WndParent, 0, edit_data_, params.Param);
  SetWindowHandle(hwnd);
  if (hwnd == 0 && edit_data_ != kApplicationInstance) {
    // No window will ever own the block, so no WM_NCDESTROY will free it. GlobalFree ignores
    // a block that a window destroyed during its failed creation has released already.
    GlobalFree(edit_data_);
  }
  // The control is already attached to the window, so the text passes through the
  // text-assignment rule and the window starts out with display text. Sent to window 0 when
  // creation failed, it reaches nothing; the class library then reports the failure.
  SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(params.Caption.c_str()));
}

void TCoinfold::WMNCDestroy(vcl::TMessage& message) {
  vcl::TCustomEdit::WndProc(message);
  // The field keeps the old handle; the next window creation stores a new block.
  if (edit_data_ != kApplicationInstance) GlobalFree(edit_data_);
}

}  // namespace coinfold
