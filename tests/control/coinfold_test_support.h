// A test form for amount fields: an offscreen display, a form with any number of TCoinfold
// fields and a button, and input driven through the window system and the application's
// message handling, as a person would give it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "coinfold/coinfold.h"
#include "display/offscreen.h"
#include "rtl/locale.h"
#include "vcl/vcl.h"
#include "win/win.h"

namespace ctltest {

using coinfold::TCoinfold;

// A field that counts the font changes it is told about (each one repaints the field).
class ProbeField : public TCoinfold {
 public:
  using TCoinfold::TCoinfold;
  int font_changes = 0;
  int changes = 0;  // OnChange, counted by the fixture's handler

 protected:
  void FontChanged() override {
    ++font_changes;
    TCoinfold::FontChanged();
  }
};

class FieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::ResetWindowSystem();
    win::SetDisplay(&display_);
    rtl::DecimalSeparator = '.';
    rtl::ThousandSeparator = ',';
    form_ = new vcl::TForm(vcl::Application);
    form_->SetName("TestForm");
    form_->SetBounds(10, 10, 400, 300);
  }

  void TearDown() override {
    if (form_) form_->Free();
    form_ = nullptr;
    vcl::Application->Reset();
    rtl::DecimalSeparator = '.';
    rtl::ThousandSeparator = ',';
    win::ResetWindowSystem();
  }

  // A field on the form, below the ones before it; OnChange counts into its `changes`.
  ProbeField* AddField(const std::string& name) {
    auto* f = new ProbeField(form_);
    f->SetName(name);
    f->SetParent(form_);
    f->SetLeft(10);
    f->SetTop(10 + 40 * int(fields_.size()));
    f->OnChange = [f](vcl::TObject*) { ++f->changes; };
    fields_.push_back(f);
    return f;
  }
  vcl::TButton* AddButton(const std::string& name) {
    auto* b = new vcl::TButton(form_);
    b->SetName(name);
    b->SetParent(form_);
    b->SetBounds(250, 10, 100, 30);
    b->SetCaption(name);
    return b;
  }

  // Shows the form (creating every window) and handles what that set off.
  void Show() {
    form_->Show();
    Pump();
  }
  void Pump() { vcl::Application->ProcessMessages(); }

  // One keystroke: key down typing CH (0: none), key up, then everything handled.
  void Key(win::UINT vk, unsigned char ch = 0, win::UINT mods = 0) {
    win::InputKeyDown(vk, mods, ch);
    win::InputKeyUp(vk, mods);
    Pump();
  }
  // Types each character as its own keystroke. Punctuation goes on an OEM key code, so that
  // no character doubles as a navigation key ("." is VK_DELETE's code, "$" VK_HOME's).
  void Type(const std::string& text) {
    for (char c : text) {
      const auto u = static_cast<unsigned char>(c);
      win::UINT vk = 0xDF;
      if (u >= 'a' && u <= 'z') vk = u - 32;
      if ((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')) vk = u;
      if (u == '\b') vk = win::VK_BACK;
      if (u == '\r') vk = win::VK_RETURN;
      if (u == '\t') vk = win::VK_TAB;
      if (u == 0x1B) vk = win::VK_ESCAPE;
      if (u == ' ') vk = win::VK_SPACE;
      Key(vk, u);
    }
  }
  // The text the native window holds, past any limit of the class library's getter.
  static std::string WindowText(TCoinfold* f) { return win::GetWindowTextDirect(f->Handle()); }

  display::OffscreenDisplay display_;
  vcl::TForm* form_ = nullptr;
  std::vector<ProbeField*> fields_;
};

}  // namespace ctltest
