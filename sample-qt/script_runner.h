// Replays a script (harness/script_parser.h) into the running sample, one line per turn of the
// event loop, as a person's input: keys to the focused control, clicks at a control's centre
// (Qt's own input simulation, QTest, which goes the way of real input: focus on press, click on
// release). The commands are taken one at a time from the checked script
// (harness/script_commands.h), so that a long script is never held whole.
#pragma once

#include <QObject>
#include <memory>
#include <optional>
#include <string>

#include "harness/script_commands.h"

namespace sample_qt {

class EventTrace;
class TForm1;

class ScriptRunner : public QObject {
 public:
  // SOURCE names the script in failures, as the check before the run does ("demo.txt").
  ScriptRunner(std::unique_ptr<harness::ScriptCommands> commands, EventTrace& trace,
               std::string source = "");

  // Runs the trace lines the script starts with, so that the start-up is traced too.
  void RunLeadingTraceLines();
  // Runs the rest once FORM is shown and active; the program ends after the last line (exit
  // status 0), or at a line that fails (status 2; 1 for a dump that cannot be written).
  void Start(TForm1& form);

 private:
  std::unique_ptr<harness::ScriptCommands> commands_;
  EventTrace& trace_;
  std::string source_;
  TForm1* form_ = nullptr;
  std::optional<harness::ScriptCommand> current_;  // the next to run
  std::size_t leading_traces_ = 0;                 // run before the form was made
  bool failed_ = false;

  // Takes the next command into current_; false at the end or (reported) on an error.
  bool Advance();
  bool CheckBeforeTheFirstLine();
  void Step();
  bool Run(const harness::ScriptCommand& command, std::string& error, int& status);
  bool Screenshot(const std::string& path, std::string& error);
  void Fail(int line, const std::string& error, int status);
};

}  // namespace sample_qt
