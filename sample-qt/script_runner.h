// Replays a parsed script into the running sample, one line per turn of the event loop, as a
// person's input: keys to the focused control, clicks at a control's centre (Qt's own input
// simulation, QTest, which goes the way of real input: focus on press, click on release).
#pragma once

#include <QObject>
#include <vector>

#include "sample-qt/script.h"

namespace sample_qt {

class EventTrace;
class TForm1;

class ScriptRunner : public QObject {
 public:
  ScriptRunner(std::vector<ScriptCommand> commands, EventTrace& trace);

  // Runs the trace lines the script starts with, so that the start-up is traced too.
  void RunLeadingTraceLines();
  // Runs the rest once FORM is shown and active; the program ends after the last line (exit
  // status 0), or with status 2 at a line that fails.
  void Start(TForm1& form);

 private:
  std::vector<ScriptCommand> commands_;
  std::size_t next_ = 0;
  EventTrace& trace_;
  TForm1* form_ = nullptr;

  bool CheckBeforeTheFirstLine();
  void Step();
  bool Run(const ScriptCommand& command, std::string& error);
  void Fail(int line, const std::string& error);
};

}  // namespace sample_qt
