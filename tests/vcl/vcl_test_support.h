// The class-library tests' fixture (an offscreen display, a clean window system and
// application, an event log) and the demonstration form they drive.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/offscreen.h"
#include "vcl/vcl.h"
#include "win/win.h"

namespace vcltest {

// A small form with three edits, an OK (default) and a Cancel button, a label and a list box.
// Its handlers append to `log`.
class TDemoForm : public vcl::TForm {
  VCL_CLASS_INFO()

 public:
  using TForm::TForm;

  vcl::TLabel* Label1 = nullptr;
  vcl::TEdit* Edit1 = nullptr;
  vcl::TEdit* Edit2 = nullptr;
  vcl::TEdit* Edit3 = nullptr;
  vcl::TButton* OkButton = nullptr;
  vcl::TButton* CancelButton = nullptr;
  vcl::TListBox* ListBox1 = nullptr;
  std::vector<std::string> log;

  void FormCreate(vcl::TObject* sender);
  void EditChange(vcl::TObject* sender);
  void ButtonClick(vcl::TObject* sender);
  // Turns "x" into "7" and swallows "!".
  void EditKeyPress(vcl::TObject* sender, char& key);
};

// The demonstration form's description (registered as "TDEMOFORM").
extern const char* const kDemoFormText;

std::string NameOf(vcl::TObject* object);

class VclTest : public ::testing::Test {
 protected:
  void SetUp() override { StartScreen(120); }
  void TearDown() override {
    vcl::SetEventTracer({});
    win::SetMessageBoxObserver({});
    vcl::Application->Reset();
    win::ResetWindowSystem();
  }

  // A fresh window system on a 640 x 480 offscreen screen with PPI pixels per inch.
  void StartScreen(int ppi) {
    vcl::Application->Reset();
    win::ResetWindowSystem();
    display_ = std::make_unique<display::OffscreenDisplay>(640, 480, ppi);
    win::SetDisplay(display_.get());
    events_.clear();
    vcl::SetEventTracer([this](const vcl::TComponent& c, const char* event) {
      events_.push_back(c.Name() + "." + event);
    });
    boxes_.clear();
    win::SetMessageBoxObserver([this](const std::string& caption, const std::string& text) {
      boxes_.push_back(caption + "|" + text);
    });
  }

  TDemoForm* CreateDemoForm() {
    vcl::RegisterFormResource("TDEMOFORM", kDemoFormText);
    TDemoForm* form = nullptr;
    vcl::Application->CreateForm(form);
    return form;
  }
  TDemoForm* ShowDemoForm() {
    TDemoForm* form = CreateDemoForm();
    form->Show();
    Pump();
    events_.clear();
    form->log.clear();
    return form;
  }

  void Pump() {
    vcl::Application->ProcessMessages();
    win::UpdateAllWindows();
  }
  void Key(win::UINT vk, win::UINT mods = 0, unsigned char ch = 0) {
    win::InputKeyDown(vk, mods, ch);
    win::InputKeyUp(vk, mods);
    Pump();
  }
  void Type(const std::string& text) {
    for (char c : text) {
      const auto u = static_cast<unsigned char>(c);
      Key((u >= 'a' && u <= 'z') ? win::UINT(u - 32) : win::UINT(u), 0, u);
    }
  }
  // A left click at the centre of CONTROL (a child of the form).
  void Click(vcl::TForm& form, vcl::TControl& control) {
    const win::POINT p{control.Left() + control.Width() / 2, control.Top() + control.Height() / 2};
    win::InputMouse(form.Handle(), p, win::MouseAction::LeftDown, 0);
    win::InputMouse(form.Handle(), p, win::MouseAction::LeftUp, 0);
    Pump();
  }

  std::unique_ptr<display::OffscreenDisplay> display_;
  std::vector<std::string> events_;  // "Name.Event" from the event tracer
  std::vector<std::string> boxes_;   // "caption|text" of every message box
};

}  // namespace vcltest
