#include "sample-qt/script_runner.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <utility>

#include "sample-qt/Unit1.h"
#include "sample-qt/event_trace.h"
#include "sample-qt/state_dump.h"

namespace sample_qt {

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, EventTrace& trace)
    : commands_(std::move(commands)), trace_(trace) {}

void ScriptRunner::RunLeadingTraceLines() {
  while (next_ < commands_.size() && commands_[next_].kind == ScriptCommand::Kind::Trace)
    trace_.SetOn(commands_[next_++].on);
}

void ScriptRunner::Start(TForm1& form) {
  form_ = &form;
  // The first line runs from the event loop, which then exists to end with the right status.
  QTimer::singleShot(0, this, [this] {
    if (CheckBeforeTheFirstLine()) Step();
  });
}

bool ScriptRunner::CheckBeforeTheFirstLine() {
  // A script naming a control the form lacks runs nothing.
  for (const ScriptCommand& command : commands_) {
    if (command.kind != ScriptCommand::Kind::Click || command.text == form_->objectName()) continue;
    if (!form_->findChild<QWidget*>(command.text)) {
      Fail(command.line, "the main window has no control named '" + command.text.toStdString() +
                             "'; nothing of the script was run");
      return false;
    }
  }
  if (!QTest::qWaitForWindowActive(form_)) {
    Fail(0, "the main window did not become active");
    return false;
  }
  return true;
}

void ScriptRunner::Fail(int line, const std::string& error) {
  std::fflush(stdout);
  std::fprintf(stderr, "script line %d: %s\n", line, error.c_str());
  QCoreApplication::exit(2);
}

void ScriptRunner::Step() {
  if (next_ >= commands_.size()) {
    QCoreApplication::exit(0);
    return;
  }
  const ScriptCommand& command = commands_[next_++];
  std::string error;
  if (!Run(command, error)) {
    Fail(command.line, error);
    return;
  }
  // After close the loop ends by itself and nothing more runs.
  if (command.kind != ScriptCommand::Kind::Close) QTimer::singleShot(0, this, &ScriptRunner::Step);
}

bool ScriptRunner::Run(const ScriptCommand& command, std::string& error) {
  using Kind = ScriptCommand::Kind;
  auto target = [this]() -> QWidget* {
    QWidget* focused = QApplication::focusWidget();
    return focused ? focused : form_;
  };
  switch (command.kind) {
    case Kind::Keys:
    case Kind::Type:
      for (const ScriptKey& key : command.keys) {
        QTest::sendKeyEvent(QTest::Press, target(), key.key, key.text, key.modifiers);
        if (!form_->isVisible()) break;  // Alt+F4
        QTest::sendKeyEvent(QTest::Release, target(), key.key, key.text, key.modifiers);
      }
      return true;
    case Kind::Click: {
      QWidget* control = command.text == form_->objectName()
                             ? static_cast<QWidget*>(form_)
                             : form_->findChild<QWidget*>(command.text);
      QWidget* receiver = control;
      // A list receives its clicks in its viewport.
      if (auto* list = qobject_cast<QAbstractScrollArea*>(control)) receiver = list->viewport();
      QTest::mouseClick(receiver, Qt::LeftButton, {},
                        receiver->mapFrom(control, control->rect().center()));
      return true;
    }
    case Kind::Clipboard:
      QGuiApplication::clipboard()->setText(command.text);
      return true;
    case Kind::Dump:
      std::fputs(StateDump(*form_).c_str(), stdout);
      std::fflush(stdout);
      return true;
    case Kind::Trace:
      trace_.SetOn(command.on);
      return true;
    case Kind::Screenshot:
      if (!form_->grab().toImage().save(command.text, "PNG")) {
        error = "screenshot " + command.text.toStdString() + ": the file cannot be written";
        return false;
      }
      return true;
    case Kind::Close:
      form_->close();
      return true;
  }
  return true;
}

}  // namespace sample_qt
