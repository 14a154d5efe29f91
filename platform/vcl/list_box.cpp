/*
 * Wraps a "LISTBOX" window whose strings live in the window itself. WindowStrings turns each
 * string operation into a message to that window, so there is no second copy to keep in step. When
 * the window is torn down to be recreated, DestroyWnd copies the strings out and CreateWnd puts
 * them back. Selection changes and double clicks arrive as CN_COMMAND and become Click and
 * DblClick.
 */
#include "vcl/list_box.h"

#include "vcl/class_builder.h"

namespace vcl {

using namespace win;

// The items as the list box's window holds them.
class TListBox::WindowStrings : public TStrings {
 public:
  // Only keeps the reference, so the list box can create it in its constructor before there is a
  // window.
  explicit WindowStrings(TListBox& list) : list_(list) {}

  int Count() const override { return int(Send(LB_GETCOUNT, 0, 0)); }
  std::string Get(int index) const override {
    Check(index, Count());
    const auto length = Send(LB_GETTEXTLEN, WPARAM(index), 0);
    // One byte more than the reported length, for the terminating zero that LB_GETTEXT writes. The
    // resize below drops it again, and an error result, which is negative, gives an empty string.
    std::string text(std::size_t(length > 0 ? length : 0) + 1, '\0');
    const auto copied = Send(LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::size_t(copied > 0 ? copied : 0));
    return text;
  }
  int Add(const std::string& s) override {
    const auto at = Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
    // The list box answers a failed insertion with a negative number, otherwise with the row's
    // index.
    if (at < 0) throw rtl::EOutOfResources("Unable to insert a line");
    return int(at);
  }
  void Insert(int index, const std::string& s) override {
    // The position after the last row is allowed too: with 3 rows, index 3 appends and 4 raises.
    Check(index, Count() + 1);
    if (Send(LB_INSERTSTRING, WPARAM(index), reinterpret_cast<LPARAM>(s.c_str())) < 0)
      throw rtl::EOutOfResources("Unable to insert a line");
  }
  void Delete(int index) override {
    Check(index, Count());
    Send(LB_DELETESTRING, WPARAM(index), 0);
  }
  void Clear() override { Send(LB_RESETCONTENT, 0, 0); }

 private:
  TListBox& list_;

  LRESULT Send(UINT msg, WPARAM wparam, LPARAM lparam) const {
    return SendMessage(list_.Handle(), msg, wparam, lparam);
  }
  // Keeps a negative index from reaching the window, where the conversion to WPARAM would turn it
  // into a huge number.
  static void Check(int index, int count) {
    if (index < 0 || index >= count)
      throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
  }
};

const TClassInfo& TListBox::StaticClassInfo() {
  static const TClassInfo info =
      ClassBuilder<TListBox, TWinControl>("TListBox")
          .Enumeration("BorderStyle", {"bsNone", "bsSingle"}, &TListBox::BorderStyle,
                       &TListBox::SetBorderStyle, 1)
          .Republish({"Color", "Ctl3D", "DragCursor", "DragMode", "Enabled"})
          .Boolean("ExtendedSelect", &TListBox::ExtendedSelect, &TListBox::SetExtendedSelect, true)
          .Republish({"Font"})
          .Boolean("IntegralHeight", &TListBox::IntegralHeight, &TListBox::SetIntegralHeight, false)
          .Integer("ItemHeight", &TListBox::ItemHeight, &TListBox::SetItemHeight)
          .Object("Items", [](TListBox& l) -> TStrings& { return l.Items(); })
          .Boolean("MultiSelect", &TListBox::MultiSelect, &TListBox::SetMultiSelect, false)
          .Republish({"ParentColor", "ParentCtl3D", "ParentFont", "ParentShowHint", "ShowHint"})
          .Boolean("Sorted", &TListBox::Sorted, &TListBox::SetSorted, false)
          .Republish({"TabOrder", "Visible", "OnClick", "OnDblClick", "OnDragDrop", "OnDragOver",
                      "OnEndDrag", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp",
                      "OnMouseDown", "OnMouseMove", "OnMouseUp"})
          .Build();
  return info;
}

TListBox::TListBox(TComponent* owner)
    : TWinControl(owner), items_(std::make_unique<WindowStrings>(*this)) {
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
  SetColor(clWindow);
  // Click is called from LBN_SELCHANGE instead.
  SetClickOnMouseUp(false);
}

TListBox::~TListBox() = default;

int TListBox::ItemIndex() const {
  // Without a window there is no selection, and asking must not create one.
  if (!HandleAllocated()) return -1;
  return int(SendMessage(Handle(), LB_GETCURSEL, 0, 0));
}

// Goes through Handle() unconditionally, so it creates the window if there is none. An index of -1
// clears the selection.
void TListBox::SetItemIndex(int index) {
  SendMessage(Handle(), LB_SETCURSEL, WPARAM(index), 0);
}

// A standard (not owner-drawn) list box, the only kind here, keeps the value but draws its rows
// as high as its font, so the rows grow with the font when the form is scaled.
void TListBox::SetItemHeight(int value) {
  // Zero and negative heights are ignored.
  if (value > 0) item_height_ = value;
}

int TListBox::ItemHeight() const {
  if (!HandleAllocated()) return item_height_;
  return int(SendMessage(Handle(), LB_GETITEMHEIGHT, 0, 0));
}

void TListBox::SetBorderStyle(TBorderStyle value) {
  if (value == border_style_) return;
  border_style_ = value;
  // The border is a window style that CreateParams reads, so it takes a new window to show it.
  RecreateWnd();
}

void TListBox::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  CreateSubClass(p, "LISTBOX");
  // Without LBS_NOTIFY the window would not report selection changes and double clicks, and
  // WndProc would have nothing to turn into events.
  p.Style |= LBS_NOTIFY | LBS_HASSTRINGS | WS_VSCROLL;
  // Otherwise Windows trims the box's height so that no row is partly shown.
  if (!integral_height_) p.Style |= LBS_NOINTEGRALHEIGHT;
  if (border_style_ == TBorderStyle::bsSingle) p.Style |= WS_BORDER;
}

void TListBox::CreateWnd() {
  // The window must exist before the strings can be sent to it.
  TWinControl::CreateWnd();
  if (saved_items_) {
    for (int i = 0; i < saved_items_->Count(); ++i) items_->Add(saved_items_->Get(i));
    saved_items_.reset();
  }
}

void TListBox::DestroyWnd() {
  // Copied before the inherited call, while the window can still answer. A list box being
  // destroyed will not get another window, so the copy is skipped.
  if (!HasState(csDestroying)) {
    saved_items_ = std::make_unique<TStringList>();
    saved_items_->Assign(*items_);
  }
  TWinControl::DestroyWnd();
}

void TListBox::WndProc(TMessage& m) {
  if (m.Msg == CN_COMMAND) {
    const WORD code = HIWORD(m.WParam);
    if (code == LBN_SELCHANGE) Click();
    if (code == LBN_DBLCLK) DblClick();
    // Command notifications end here and do not reach the inherited handler.
    return;
  }
  TWinControl::WndProc(m);
}

}  // namespace vcl
