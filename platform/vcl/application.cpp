/*
 * Builds the program's forms, pumps messages to them and reports what goes wrong on the way. Forms
 * are created first, then Run shows the main one and loops until the quit message or Terminate,
 * and the exit hooks follow. Run and ProcessMessage both hand messages to HandleMessage, whose
 * catch turns an escaping exception into a message box. Two flags steer this: failed_, set when a
 * form cannot be built, makes Run return at once, and terminated_ stops both loops.
 */
#include "vcl/application.h"

#include <iostream>

#include "rtl/ascii.h"
#include "vcl/class_builder.h"

namespace vcl {

using namespace win;

const TClassInfo& TApplication::StaticClassInfo() {
  static const TClassInfo info = ClassBuilder<TApplication, TComponent>("TApplication").Build();
  return info;
}

// Lives to the end of the program (its forms and windows with it).
TApplication* Application = new TApplication(nullptr);

TApplication::TApplication(TComponent* owner) : TComponent(owner) {}
TApplication::~TApplication() = default;

bool TApplication::InitializeForm(TForm* form) {
  // Set before the description is read, so handlers run by loading already find MainForm; the
  // failure paths clear it again before Free, so that it is not left pointing at a freed form.
  if (!main_form_) main_form_ = form;
  try {
    form->ReadFromResource();
    return true;
  } catch (const rtl::EReadError& e) {
    const std::string resource = rtl::AsciiUpperCase(form->ClassName());
    std::cerr << "Error reading form " << resource << ": " << e.Message() << "\n";
    if (main_form_ == form) main_form_ = nullptr;
    form->Free();
    failed_ = true;
    exit_code_ = kReadErrorExitCode;
    return false;
  } catch (const std::exception& e) {
    // A platform failure while the form was being built (in a handler run by Loaded, say):
    // there is no loop to go back to, so it is shown and the program ends.
    std::cerr << "Error creating form " << form->ClassName() << ": " << e.what() << "\n";
    ShowException(e);
    if (main_form_ == form) main_form_ = nullptr;
    form->Free();
    failed_ = true;
    exit_code_ = kCreateErrorExitCode;
    return false;
  }
}

int TApplication::Run() {
  if (failed_) return exit_code_;
  if (main_form_) {
    try {
      main_form_->Show();
    } catch (...) {
      HandleException(main_form_);
    }
  }
  while (!terminated_) {
    MSG msg;
    if (!GetMessage(msg)) break;
    HandleMessage(msg);
  }
  // GetMessage can end the loop without Terminate, so the flag is set here for hooks that ask
  // Terminated.
  terminated_ = true;
  for (const auto& hook : exit_hooks_) hook();
  return exit_code_;
}

bool TApplication::ProcessMessage() {
  MSG msg;
  if (!PeekMessage(msg, PM_REMOVE)) return false;
  // Removing WM_QUIT here hides it from the GetMessage of an enclosing Run, so terminated_ has to
  // carry the news.
  if (msg.message == WM_QUIT) {
    terminated_ = true;
    return true;
  }
  HandleMessage(msg);
  return true;
}

void TApplication::ProcessMessages() {
  while (!terminated_ && ProcessMessage()) {
  }
}

void TApplication::HandleMessage(const MSG& msg) {
  try {
    if (IsDialogKeyMessage(msg)) return;
    TranslateMessage(msg);
    DispatchMessage(msg);
  } catch (...) {
    HandleException(this);
  }
}

bool TApplication::IsDialogKeyMessage(const MSG& msg) {
  if (msg.message != WM_KEYDOWN) return false;
  const auto key = WORD(msg.wParam);
  UINT mask = 0;
  if (key == VK_TAB)
    mask = DLGC_WANTTAB;
  else if (key == VK_RETURN || key == VK_ESCAPE)
    mask = DLGC_WANTALLKEYS;
  if (mask == 0) return false;
  TWinControl* control = nullptr;
  // The message may be for a window that has no control of its own, so the search climbs to the
  // nearest ancestor that has one.
  for (HWND h = msg.hwnd; h && !control; h = GetParent(h)) control = TWinControl::FindControl(h);
  TForm* form = GetParentForm(control);
  if (!form) return false;
  const LRESULT code = SendMessage(msg.hwnd, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(&msg));
  if (code & mask) return false;
  return form->DialogKey(key, KeyShiftState());
}

void TApplication::Terminate() {
  terminated_ = true;
  PostQuitMessage(0);
}

void TApplication::HandleException(TObject*) {
  // Null outside a catch block, where there is nothing to show. Rethrowing below is how the type
  // of the exception is recovered.
  std::exception_ptr current = std::current_exception();
  if (!current) return;
  try {
    std::rethrow_exception(current);
  } catch (const std::exception& e) {
    ShowException(e);
  } catch (...) {
    ShowException(rtl::Exception("Unknown exception"));
  }
}

void TApplication::ShowException(const std::exception& error) {
  const auto* platform_error = dynamic_cast<const rtl::Exception*>(&error);
  std::string text = platform_error ? platform_error->Message() : std::string(error.what());
  text += ".";
  // A form without a window is not asked for its handle; the box then has no owner.
  const HWND owner = (main_form_ && main_form_->HandleAllocated()) ? main_form_->Handle() : 0;
  MessageBox(owner, text.c_str(), title_.c_str(), MB_OK | MB_ICONSTOP);
}

void TApplication::AddInputSource(std::function<bool()> source) {
  win::AddInputSource(std::move(source));
}

void TApplication::AddExitHook(std::function<void()> hook) {
  exit_hooks_.push_back(std::move(hook));
}

void TApplication::Reset() {
  while (ComponentCount() > 0) Components(ComponentCount() - 1)->Free();
  main_form_ = nullptr;
  title_ = kDefaultTitle;
  terminated_ = false;
  failed_ = false;
  exit_code_ = 0;
  exit_hooks_.clear();
}

}  // namespace vcl
