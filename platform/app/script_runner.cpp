#include "app/script_runner.h"

#include <ostream>
#include <utility>

#include "app/state_dump.h"
#include "gdi/gdi.h"
#include "vcl/application.h"
#include "vcl/event_trace.h"
#include "vcl/form.h"

namespace app {

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, std::ostream& out,
                           std::ostream& err, Hooks hooks)
    : commands_(std::move(commands)), out_(out), err_(err), hooks_(std::move(hooks)) {
  if (!hooks_.main_form)
    hooks_.main_form = [] { return vcl::Application ? vcl::Application->MainForm() : nullptr; };
  if (!hooks_.dump) hooks_.dump = [] { return TakeStateDump(); };
  if (!hooks_.on_failure)
    hooks_.on_failure = [] {
      if (!vcl::Application) return;
      vcl::Application->SetExitCode(2);
      vcl::Application->Terminate();
    };
}

ScriptRunner::~ScriptRunner() {
  if (tracing_) vcl::SetEventTracer({});
}

void ScriptRunner::Install(std::shared_ptr<ScriptRunner> runner) {
  auto& commands = runner->commands_;
  while (runner->next_ < commands.size() && commands[runner->next_].kind == ScriptCommand::Kind::Trace)
    runner->SetTrace(commands[runner->next_++].on);
  win::AddInputSource([runner] { return runner->Step(); });
}

bool ScriptRunner::Step() {
  if (failed_ || next_ >= commands_.size()) return false;
  // The controls a script clicks are known only once the main form exists: check them all
  // before the first line runs, so that a script naming a control the form lacks runs nothing.
  if (!names_checked_) {
    names_checked_ = true;
    if (!CheckClickTargets()) return false;
  }
  const ScriptCommand& command = commands_[next_++];
  std::string error;
  if (!Run(command, error)) {
    failed_ = true;
    out_.flush();
    err_ << "script line " << command.line << ": " << error << std::endl;
    hooks_.on_failure();
    return false;
  }
  return next_ < commands_.size();
}

bool ScriptRunner::CheckClickTargets() {
  vcl::TForm* form = hooks_.main_form();
  if (!form) return true;  // reported by the first line that needs the form
  for (const ScriptCommand& command : commands_) {
    if (command.kind != ScriptCommand::Kind::Click || command.text == form->Name()) continue;
    if (!dynamic_cast<vcl::TWinControl*>(form->FindComponent(command.text))) {
      failed_ = true;
      err_ << "script line " << command.line << ": the main window has no control named '"
           << command.text << "'; nothing of the script was run" << std::endl;
      hooks_.on_failure();
      return false;
    }
  }
  return true;
}

vcl::TForm* ScriptRunner::MainForm(std::string& error) {
  vcl::TForm* form = hooks_.main_form();
  if (!form || !form->HandleAllocated()) error = "there is no main window";
  return form && form->HandleAllocated() ? form : nullptr;
}

bool ScriptRunner::Run(const ScriptCommand& command, std::string& error) {
  using Kind = ScriptCommand::Kind;
  switch (command.kind) {
    case Kind::Keys:
    case Kind::Type:
      for (const ScriptKey& key : command.keys) {
        win::InputKeyDown(key.vk, key.mods, key.typed);
        win::InputKeyUp(key.vk, key.mods);
      }
      return true;
    case Kind::Click:
      return Click(command.text, error);
    case Kind::Clipboard:
      win::SetClipboardText(command.text);
      return true;
    case Kind::Dump:
      out_ << hooks_.dump() << std::flush;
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
  std::ostream& out = out_;
  vcl::SetEventTracer([&out](const vcl::TComponent& sender, const char* event_name) {
    out << "event " << sender.Name() << '.' << event_name << '\n' << std::flush;
  });
}

}  // namespace app
