/*
 * Feeds a script to the window system one command at a time, with the next command held ready in
 * current_. Step runs that command and then has Advance load the one after it, so its result
 * already tells whether anything is left. Commands reach the program as window-system input, while
 * dumps and event traces go to the output stream. Whatever goes wrong ends in Fail, which sets
 * failed_, and from then on Step and Advance return false. Install, when used, has to come before
 * the first Step, because it counts the leading trace lines that the check of click names later
 * skips.
 */
#include "app/script_runner.h"

#include <algorithm>
#include <ostream>
#include <utility>

#include "app/state_dump.h"
#include "gdi/gdi.h"
#include "harness/dump_output.h"
#include "vcl/application.h"
#include "vcl/event_trace.h"
#include "vcl/form.h"

namespace app {
namespace {

// The script's keys go to the window system as they are.
static_assert(harness::VK_BACK == win::VK_BACK && harness::VK_TAB == win::VK_TAB &&
              harness::VK_RETURN == win::VK_RETURN && harness::VK_ESCAPE == win::VK_ESCAPE &&
              harness::VK_SPACE == win::VK_SPACE && harness::VK_PRIOR == win::VK_PRIOR &&
              harness::VK_NEXT == win::VK_NEXT && harness::VK_END == win::VK_END &&
              harness::VK_HOME == win::VK_HOME && harness::VK_LEFT == win::VK_LEFT &&
              harness::VK_UP == win::VK_UP && harness::VK_RIGHT == win::VK_RIGHT &&
              harness::VK_DOWN == win::VK_DOWN && harness::VK_INSERT == win::VK_INSERT &&
              harness::VK_DELETE == win::VK_DELETE && harness::VK_F1 + 3 == win::VK_F4 &&
              harness::VK_F1 + 9 == win::VK_F10);
// Run hands the modifier bits over untranslated as well, so a differing value would press the
// wrong modifier without any error.
static_assert(harness::MOD_SHIFT == win::MOD_SHIFT && harness::MOD_CONTROL == win::MOD_CONTROL &&
              harness::MOD_ALT == win::MOD_ALT);

}  // namespace

ScriptRunner::ScriptRunner(std::vector<harness::ScriptCommand> commands, std::ostream& out,
                           std::ostream& err, Hooks hooks)
    : ScriptRunner(harness::CommandsOf(std::move(commands)), out, err, std::move(hooks)) {}

ScriptRunner::ScriptRunner(std::unique_ptr<harness::ScriptCommands> commands, std::ostream& out,
                           std::ostream& err, Hooks hooks)
    : commands_(std::move(commands)), out_(out), err_(err), hooks_(std::move(hooks)) {
  // Empty hooks are filled in here, so the rest of the class calls them without testing. The
  // default looks the form up at each call and so finds one created after the runner.
  if (!hooks_.main_form)
    hooks_.main_form = [] { return vcl::Application ? vcl::Application->MainForm() : nullptr; };
  if (!hooks_.dump) hooks_.dump = [] { return TakeStateDump(); };
  if (!hooks_.on_failure)
    hooks_.on_failure = [](int status) {
      // Without an Application there is nothing to end: the failure then shows only on the error
      // stream and in Failed().
      if (!vcl::Application) return;
      vcl::Application->SetExitCode(status);
      vcl::Application->Terminate();
    };
}

ScriptRunner::~ScriptRunner() {
  // The tracer keeps a reference to the output stream, which may go away soon after the runner.
  if (tracing_) vcl::SetEventTracer({});
}

void ScriptRunner::Install(std::shared_ptr<ScriptRunner> runner) {
  // Advance comes first because it fills current_, which is empty once it returns false. The loop
  // stops with the first other command loaded but not run.
  while (runner->Advance() && runner->current_->kind == harness::ScriptCommand::Kind::Trace) {
    runner->SetTrace(runner->current_->on);
    ++runner->leading_traces_;
    ++runner->lines_run_;
  }
  // The lambda shares ownership, so the runner lives as long as the source does.
  win::AddInputSource([runner] { return runner->Step(); });
}

bool ScriptRunner::Advance() {
  current_.reset();
  // The count belongs to the command just dropped; left standing, it would make the next line skip
  // its first keys.
  keys_done_ = 0;
  if (failed_) return false;
  harness::ScriptCommand command;
  std::string error;
  if (commands_->Next(command, error)) {
    current_ = std::move(command);
    return true;
  }
  // The script was checked before it ran: an error here is a file that changed meanwhile.
  if (!error.empty()) Fail(0, error, 2);
  return false;
}

void ScriptRunner::Fail(int line, const std::string& error, int status) {
  failed_ = true;
  current_.reset();
  // Output written so far goes out before the message, which keeps the two in order when both
  // streams end in the same place.
  out_.flush();
  err_ << harness::ScriptFailureText(hooks_.program, hooks_.source, line, error) << std::endl;
  hooks_.on_failure(status);
}

bool ScriptRunner::Step() {
  if (failed_) return false;
  // The controls a script clicks are known only once the main form exists: check them all
  // before the first line runs, so that a script naming a control the form lacks runs nothing.
  if (!names_checked_) {
    names_checked_ = true;
    if (!CheckClickTargets()) return false;
  }
  if (!current_) return false;
  bool done = true;
  int status = 2;
  std::string error;
  if (!Run(*current_, done, error, status)) {
    ++lines_run_;
    // The line number is passed by value, since Fail empties current_ before it prints.
    Fail(current_->line, error, status);
    return false;
  }
  // current_ and keys_done_ stay as they are, so the next poll goes on with the same line, which
  // is counted once, when it ends.
  if (!done) return true;
  ++lines_run_;
  return Advance();
}

bool ScriptRunner::CheckClickTargets() {
  vcl::TForm* form = hooks_.main_form();
  if (!form) return true;  // reported by the first line that needs the form
  // A pass over the whole script, then back to where the run is.
  std::string error;
  if (!commands_->Rewind(error)) {
    Fail(0, error, 2);
    return false;
  }
  harness::ScriptCommand command;
  while (commands_->Next(command, error)) {
    if (command.kind != harness::ScriptCommand::Kind::Click || command.text == form->Name())
      continue;
    // The cast gives null both for a missing component and for one that is not a TWinControl, so
    // either is refused.
    if (!dynamic_cast<vcl::TWinControl*>(form->FindComponent(command.text))) {
      Fail(command.line,
           "the main window has no control named '" + command.text +
               "'; nothing of the script was run",
           2);
      return false;
    }
  }
  if (!error.empty() || !commands_->Rewind(error)) {
    Fail(0, error, 2);
    return false;
  }
  // Traces already run at Install are read past, not run again. With two of them the loop advances
  // three times, and the third loads the first line after them.
  for (std::size_t i = 0; i <= leading_traces_; ++i)
    if (!Advance()) return false;
  return true;
}

vcl::TForm* ScriptRunner::MainForm(std::string& error) {
  vcl::TForm* form = hooks_.main_form();
  if (!form || !form->HandleAllocated()) error = "there is no main window";
  return form && form->HandleAllocated() ? form : nullptr;
}

// The caller presets DONE to true and STATUS to 2; only key lines change the first and only a
// failed dump the second.
bool ScriptRunner::Run(const harness::ScriptCommand& command, bool& done, std::string& error,
                       int& status) {
  using Kind = harness::ScriptCommand::Kind;
  switch (command.kind) {
    case Kind::Keys:
    case Kind::Type: {
      // A line of 10000 keys stops at 4096, 8192 and 10000, three polls in all; one without keys
      // is done at once. A key's press and release always fall in the same poll.
      const std::size_t end = std::min(command.keys.size(), keys_done_ + kKeysPerStep);
      for (; keys_done_ < end; ++keys_done_) {
        const harness::ScriptKey& key = command.keys[keys_done_];
        win::InputKeyDown(key.vk, key.mods, key.typed);
        win::InputKeyUp(key.vk, key.mods);
      }
      done = keys_done_ == command.keys.size();
      return true;
    }
    case Kind::Click:
      return Click(command.text, error);
    case Kind::Clipboard:
      win::SetClipboardText(command.text);
      return true;
    case Kind::Dump:
      if (!harness::WriteStateDump(out_, hooks_.dump(), error)) {
        status = harness::kDumpFailedExitCode;
        return false;
      }
      return true;
    case Kind::Trace:
      SetTrace(command.on);
      return true;
    case Kind::Screenshot:
      return Screenshot(command.text, error);
    case Kind::Close: {
      vcl::TForm* form = MainForm(error);
      if (!form) return false;
      win::InputClose(form->Handle());
      return true;
    }
  }
  return true;
}

bool ScriptRunner::Click(const std::string& name, std::string& error) {
  vcl::TForm* form = MainForm(error);
  if (!form) return false;
  vcl::TWinControl* control = form;
  if (name != form->Name()) {
    // Looked up anew, as the components may have changed since the check, which is also skipped
    // when there is no form yet.
    control = dynamic_cast<vcl::TWinControl*>(form->FindComponent(name));
    if (!control) {
      error = "the main window has no control named '" + name + "'";
      return false;
    }
  }
  if (!control->HandleAllocated()) {
    error = "the control '" + name + "' has no window";
    return false;
  }
  const win::HWND hwnd = control->Handle();
  const win::HWND top = win::GetTopLevel(hwnd);
  win::POINT centre;
  // Mouse input is given in client coordinates of the top-level window. A 640 by 480 client area
  // is clicked at (320, 240); a control centred at screen (150, 230), in a window whose client
  // area starts at (100, 200), at (50, 30).
  if (hwnd == top) {
    const win::RECT client = win::GetClientRect(top);
    centre = {(client.left + client.right) / 2, (client.top + client.bottom) / 2};
  } else {
    const win::RECT r = win::GetWindowRect(hwnd);
    centre = win::ScreenToClient(top, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  }
  win::InputMouse(top, centre, win::MouseAction::Move, 0);
  win::InputMouse(top, centre, win::MouseAction::LeftDown, 0);
  win::InputMouse(top, centre, win::MouseAction::LeftUp, 0);
  return true;
}

bool ScriptRunner::Screenshot(const std::string& path, std::string& error) {
  vcl::TForm* form = MainForm(error);
  if (!form) return false;
  const gdi::Surface* surface = win::GetWindowSurface(form->Handle());
  if (!surface) {
    error = "the main window has nothing drawn yet";
    return false;
  }
  const gdi::Rect all{0, 0, surface->width, surface->height};
  std::string message;
  if (!gdi::WritePng(*surface, all, path, message)) {
    error = "screenshot " + path + ": " + message;
    return false;
  }
  return true;
}

void ScriptRunner::SetTrace(bool on) {
  tracing_ = on;
  if (!on) {
    vcl::SetEventTracer({});
    return;
  }
  // Capturing the stream instead of the runner keeps the tracer independent of the runner's
  // lifetime.
  std::ostream& out = out_;
  vcl::SetEventTracer([&out](const vcl::TComponent& sender, const char* event_name) {
    out << "event " << sender.Name() << '.' << event_name << '\n' << std::flush;
  });
}

}  // namespace app
