// TApplication: the application object. It creates the forms, runs the message loop and
// reports every exception that escapes a handler.
//
// The message loop takes one message at a time (GetMessage). A key message first goes through
// the dialog-key check: Tab, Return and Escape are dialog keys unless the focused window's
// WM_GETDLGCODE claims them (DLGC_WANTTAB for Tab, DLGC_WANTALLKEYS for any); a dialog key goes
// to the focused control's form (TForm::DialogKey) and, when used there, types nothing.
// Everything else goes through TranslateMessage and DispatchMessage. An exception escaping the
// handling of a message is caught there and shown by HandleException; the loop goes on. The
// loop ends when the main form is closed (exit code 0) or when the input runs out.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "rtl/exceptions.h"
#include "vcl/component.h"
#include "vcl/form.h"

namespace vcl {

class TApplication : public TComponent {
  VCL_CLASS_INFO()

 public:
  // The exit code when a form description cannot be read.
  static constexpr int kReadErrorExitCode = 2;
  // The exit code when building a form fails otherwise (a platform error raised while its
  // controls are told that loading is complete, say); the error is shown first.
  static constexpr int kCreateErrorExitCode = 1;
  // The title shown on message boxes until the program sets its own.
  inline static const char* const kDefaultTitle = "Coinfold";

  explicit TApplication(TComponent* owner);
  ~TApplication() override;

  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& title) { title_ = title; }
  TForm* MainForm() const { return main_form_; }

  // Constructs a T owned by the application, stores it in REFERENCE (before its description
  // is read, so handlers run while loading can use the reference), and reads its description.
  // The first form created is the main form. When the description cannot be read the error is
  // reported on standard error, the form is freed, REFERENCE becomes nullptr and Run will
  // return kReadErrorExitCode without running (kCreateErrorExitCode, after a message box,
  // for any other exception raised while the form is built).
  template <class T>
  void CreateForm(T*& reference) {
    if (failed_) return;
    T* form = new T(this);
    reference = form;
    if (!InitializeForm(form)) reference = nullptr;
  }

  // Shows the main form and runs the message loop; returns the exit code.
  int Run();
  // Handles one message if there is one; false when the queue was empty.
  bool ProcessMessage();
  // Handles every message waiting.
  void ProcessMessages();
  void Terminate();
  bool Terminated() const { return terminated_; }
  int ExitCode() const { return exit_code_; }
  void SetExitCode(int code) { exit_code_ = code; }

  // Shows the exception being handled (call it from a catch block): its message with a full
  // stop appended, in a message box with the stop icon captioned Title.
  void HandleException(TObject* sender);
  void ShowException(const std::exception& error);

  // The dialog-key check of the loop for one message: true when the message was used up.
  bool IsDialogKeyMessage(const win::MSG& msg);

  // For the platform options: input sources the loop polls (a script runner), and hooks run
  // when Run's loop has ended (the state dump).
  void AddInputSource(std::function<bool()> source);
  void AddExitHook(std::function<void()> hook);

  // Frees every form and resets the application to its state at start (for tests).
  void Reset();

 private:
  std::string title_ = kDefaultTitle;
  TForm* main_form_ = nullptr;
  bool terminated_ = false;
  bool failed_ = false;
  int exit_code_ = 0;
  std::vector<std::function<void()>> exit_hooks_;

  bool InitializeForm(TForm* form);
  void HandleMessage(const win::MSG& msg);
};

extern TApplication* Application;

}  // namespace vcl
