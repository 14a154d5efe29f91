// Basic types of the class library: the message record, shift states, event signatures,
// component-state flags and the class library's own messages.
#pragma once

#include <cstdint>
#include <functional>

#include "rtl/color.h"
#include "win/win.h"

namespace vcl {

class TObject;

using rtl::TColor;
// The colour names, so that code of the class library and above can say clRed.
using rtl::clActiveBorder, rtl::clActiveCaption, rtl::clAppWorkSpace, rtl::clBackground,
    rtl::clBtnFace, rtl::clBtnHighlight, rtl::clBtnShadow, rtl::clBtnText, rtl::clCaptionText,
    rtl::clGrayText, rtl::clHighlight, rtl::clHighlightText, rtl::clInactiveBorder,
    rtl::clInactiveCaption, rtl::clInactiveCaptionText, rtl::clMenu, rtl::clMenuText,
    rtl::clScrollBar, rtl::clWindow, rtl::clWindowFrame, rtl::clWindowText;
using rtl::clAqua, rtl::clBlack, rtl::clBlue, rtl::clFuchsia, rtl::clGray, rtl::clGreen,
    rtl::clLime, rtl::clMaroon, rtl::clNavy, rtl::clOlive, rtl::clPurple, rtl::clRed, rtl::clSilver,
    rtl::clTeal, rtl::clWhite, rtl::clYellow;

// One window message as the class library passes it through WndProc and the handlers.
struct TMessage {
  win::UINT Msg = 0;
  win::WPARAM WParam = 0;
  win::LPARAM LParam = 0;
  win::LRESULT Result = 0;
};

// Shift state of key and mouse events (a set: combine with |).
using TShiftState = std::uint8_t;
inline constexpr TShiftState ssShift = 0x01, ssAlt = 0x02, ssCtrl = 0x04, ssLeft = 0x08,
                             ssRight = 0x10, ssMiddle = 0x20, ssDouble = 0x40;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };
enum class TDragMode { dmManual, dmAutomatic };
enum class TBorderStyle { bsNone, bsSingle };
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

// Component state (a set): csLoading while a form description is being read into the
// component (cleared by Loaded), csDesigning while a form designer hosts it.
using TComponentState = std::uint16_t;
inline constexpr TComponentState csLoading = 0x0001, csReading = 0x0002, csWriting = 0x0004,
                                 csDestroying = 0x0008, csDesigning = 0x0010;

// Events. Handlers are plain callables; the form reader binds them to a form's published
// methods by name.
using TNotifyEvent = std::function<void(TObject* Sender)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TKeyEvent = std::function<void(TObject* Sender, win::WORD& Key, TShiftState Shift)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;
using TDragOverEvent =
    std::function<void(TObject* Sender, TObject* Source, int X, int Y, bool& Accept)>;
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;

// Messages of the class library itself, sent with Perform between its objects.
inline constexpr win::UINT CM_BASE = 0xB000;
inline constexpr win::UINT CM_ENTER = CM_BASE + 1,  // focus-gained processing (DoEnter)
    CM_EXIT = CM_BASE + 2,                          // focus-lost processing (DoExit)
    CM_TEXTCHANGED = CM_BASE + 3,                   // after a Text/Caption assignment
    CM_FONTCHANGED = CM_BASE + 4,                   // the control's font changed
    CM_COLORCHANGED = CM_BASE + 5,                  // the control's colour changed
    CM_PARENTFONTCHANGED = CM_BASE + 6,             // the parent's font changed
    CM_PARENTCOLORCHANGED = CM_BASE + 7,            // the parent's colour changed
    CM_DIALOGKEY = CM_BASE + 8,                     // WParam: virtual key; Result 1: used
    CM_ENABLEDCHANGED = CM_BASE + 9, CM_VISIBLECHANGED = CM_BASE + 10;
// Notifications reflected from a parent window to the child control they are about.
inline constexpr win::UINT CN_BASE = 0xBC00;
inline constexpr win::UINT CN_COMMAND = CN_BASE + win::WM_COMMAND,
                           CN_CTLCOLOR = CN_BASE + win::WM_CTLCOLOR;

// Windows' MulDiv: A * B / C rounded half away from zero (the scaling arithmetic of forms).
int MulDiv(int a, int b, int c);

}  // namespace vcl
