// The script runner: replays a script (harness/script_parser.h) into the message loop as an input
// source of the window system, taking its commands one at a time (harness/script_commands.h). The
// loop polls it only when no message is waiting and every window is painted, and each poll runs one
// line (a line of many keys: a slice of them), so the effects of a line (its messages, the
// repaints) are complete before the next line starts. After the last line the source has
// nothing more to give and the scripted run ends.
//
// "trace" lines at the top of a script, before any other line, take effect at once when the
// runner is installed (before the program's own code runs), so that the events of reading the
// main form (OnChange while loading, OnCreate) are traced too.
//
// A line that fails while it runs (a click on a control that does not exist, a screenshot that
// cannot be written) prints "PROGRAM: script FILE, line N: ..." on the error stream, as the check
// before the run words it, and ends the run through the failure handler (by default: exit code 2
// and the application terminated). A dump that cannot be written (standard output full or
// closed) is reported so too, with exit code 1.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "harness/script_commands.h"
#include "harness/script_parser.h"

namespace vcl {
class TForm;
}

namespace app {

class ScriptRunner {
 public:
  struct Hooks {
    std::function<vcl::TForm*()> main_form;  // default: Application->MainForm()
    std::function<std::string()> dump;       // default: TakeStateDump()
    // default: Application->SetExitCode(STATUS), Application->Terminate()
    std::function<void(int status)> on_failure;
    // How failures name the program and the script ("coinfold-sample", "demo.txt"), as the
    // check before the run does; empty: left out ("script line 3: ...").
    std::string program, source;
  };
  // Keys of one line sent in one poll at most; a longer line takes several polls.
  static constexpr std::size_t kKeysPerStep = 4096;

  ScriptRunner(std::vector<harness::ScriptCommand> commands, std::ostream& out, std::ostream& err,
               Hooks hooks = {});
  ScriptRunner(std::unique_ptr<harness::ScriptCommands> commands, std::ostream& out,
               std::ostream& err, Hooks hooks = {});
  ~ScriptRunner();
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  // Runs the next line. False when there is nothing more to run: after the last line, or
  // once a line has failed.
  bool Step();
  bool Failed() const { return failed_; }
  // How many lines have run (a failed one included).
  std::size_t LinesRun() const { return lines_run_; }

  // Runs the leading "trace" lines, then makes RUNNER an input source of the window system
  // (win::AddInputSource).
  static void Install(std::shared_ptr<ScriptRunner> runner);

 private:
  std::unique_ptr<harness::ScriptCommands> commands_;
  std::ostream& out_;
  std::ostream& err_;
  Hooks hooks_;
  std::optional<harness::ScriptCommand> current_;  // the next to run (or to go on with)
  std::size_t keys_done_ = 0;             // of current_, when it is sent in slices
  std::size_t leading_traces_ = 0;        // run at Install
  std::size_t lines_run_ = 0;
  bool names_checked_ = false;
  bool failed_ = false;
  bool tracing_ = false;

  // Takes the next command into current_; false at the end or (reported) on an error.
  bool Advance();
  void Fail(int line, const std::string& error, int status);
  // False with ERROR (and STATUS) when the command failed; DONE false while keys remain.
  bool Run(const harness::ScriptCommand& command, bool& done, std::string& error, int& status);
  // False, after reporting it, when a click names a control the main form does not have.
  bool CheckClickTargets();
  bool Click(const std::string& name, std::string& error);
  bool Screenshot(const std::string& path, std::string& error);
  void SetTrace(bool on);
  vcl::TForm* MainForm(std::string& error);
};

}  // namespace app
