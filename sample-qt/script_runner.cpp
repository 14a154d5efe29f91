/*
 * Replays the script against the form, with current_ holding the next command to run.
 * RunLeadingTraceLines works before the form exists and stops with the first other command waiting
 * in current_. Start then queues a check that reads the script to its end for Click names, rewinds
 * and returns to that same command. From there Step runs one command, advances and queues itself,
 * until the script ends, a close command has run or Fail sets failed_ and asks the event loop to
 * exit. Start needs a script, since the check uses commands_ without testing it.
 */
#include "sample-qt/script_runner.h"

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QClipboard>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <iostream>
#include <utility>

#include "harness/dump_output.h"
#include "harness/shared_options.h"
#include "rtl/cp1252.h"
#include "rtl/file_write.h"
#include "sample-qt/Unit1.h"
#include "sample-qt/event_trace.h"
#include "sample-qt/sample_options.h"
#include "sample-qt/script_keys.h"
#include "sample-qt/state_dump.h"

namespace sample_qt {
namespace {

// Each byte goes through unsigned char because bytes from 0x80 up are negative where char is
// signed: 0x80, the euro sign, must become U+20AC.
QString FromCp1252(std::string_view text) {
  QString out;
  for (const char c : text)
    out += QChar(char16_t(rtl::Cp1252ToUnicode(static_cast<unsigned char>(c))));
  return out;
}

}  // namespace

ScriptRunner::ScriptRunner(std::unique_ptr<harness::ScriptCommands> commands, EventTrace& trace,
                           std::string source)
    : commands_(std::move(commands)), trace_(trace), source_(std::move(source)) {}

// The end of the script and an error both return false; only an error sets failed_, which callers
// test to tell them apart. Without a script commands_ is null and this is simply the end.
bool ScriptRunner::Advance() {
  current_.reset();
  harness::ScriptCommand command;
  std::string error;
  if (commands_ && commands_->Next(command, error)) {
    current_ = std::move(command);
    return true;
  }
  // The script was checked before it ran: an error here is a file that changed meanwhile.
  if (!error.empty()) Fail(0, error, harness::kUsageExitCode);
  return false;
}

void ScriptRunner::RunLeadingTraceLines() {
  while (Advance() && current_->kind == harness::ScriptCommand::Kind::Trace) {
    trace_.SetOn(current_->on);
    ++leading_traces_;
  }
}

void ScriptRunner::Start(TForm1& form) {
  form_ = &form;
  // The first line runs from the event loop, which then exists to end with the right status.
  QTimer::singleShot(0, this, [this] {
    if (CheckBeforeTheFirstLine()) Step();
  });
}

bool ScriptRunner::CheckBeforeTheFirstLine() {
  // A script naming a control the form lacks runs nothing: a pass over the whole script, then
  // back to where the run is.
  std::string error;
  if (!commands_->Rewind(error)) {
    Fail(0, error, harness::kUsageExitCode);
    return false;
  }
  harness::ScriptCommand command;
  while (commands_->Next(command, error)) {
    if (command.kind != harness::ScriptCommand::Kind::Click) continue;
    const QString name = QString::fromStdString(command.text);
    // findChild searches only below the form, so the form's own name is compared separately.
    if (name == form_->objectName() || form_->findChild<QWidget*>(name)) continue;
    Fail(command.line,
         "the main window has no control named '" + command.text +
             "'; nothing of the script was run",
         harness::kUsageExitCode);
    return false;
  }
  if (!error.empty() || !commands_->Rewind(error)) {
    Fail(0, error, harness::kUsageExitCode);
    return false;
  }
  // One step more than the leading trace lines, which have already run: with two of them, three
  // calls leave the third command in current_. Running out here is no failure, as a script of
  // trace lines alone ends in Step with status 0.
  for (std::size_t i = 0; i <= leading_traces_; ++i)
    if (!Advance() && failed_) return false;
  if (!QTest::qWaitForWindowActive(form_)) {
    Fail(0, "the main window did not become active", harness::kUsageExitCode);
    return false;
  }
  return true;
}

// Output printed so far is flushed ahead of the message. exit() only asks the event loop to
// return, so callers must return without queuing another Step.
void ScriptRunner::Fail(int line, const std::string& error, int status) {
  failed_ = true;
  current_.reset();
  std::fflush(stdout);
  std::fprintf(stderr, "%s\n",
               harness::ScriptFailureText(kProgramName, source_, line, error).c_str());
  QCoreApplication::exit(status);
}

void ScriptRunner::Step() {
  if (!current_) {
    QCoreApplication::exit(0);
    return;
  }
  const harness::ScriptCommand command = std::move(*current_);
  std::string error;
  // Run changes this only for a dump that cannot be written.
  int status = harness::kUsageExitCode;
  if (!Run(command, error, status)) {
    Fail(command.line, error, status);
    return;
  }
  // After close the loop ends by itself and nothing more runs.
  if (command.kind == harness::ScriptCommand::Kind::Close) return;
  // After the last command one more Step is still queued; it finds current_ empty and exits with
  // 0.
  if (!Advance() && failed_) return;
  QTimer::singleShot(0, this, &ScriptRunner::Step);
}

bool ScriptRunner::Run(const harness::ScriptCommand& command, std::string& error, int& status) {
  using Kind = harness::ScriptCommand::Kind;
  // Looked up again for each press and release, because a key can move the focus: after Tab is
  // pressed, its release goes to the newly focused control.
  auto target = [this]() -> QWidget* {
    QWidget* focused = QApplication::focusWidget();
    return focused ? focused : form_;
  };
  switch (command.kind) {
    case Kind::Keys:
    case Kind::Type:
      for (const harness::ScriptKey& script_key : command.keys) {
        const QtKeystroke key = ToQtKeystroke(script_key);
        QTest::sendKeyEvent(QTest::Press, target(), key.key, key.text, key.modifiers);
        // Leaves the loop, so the release and the remaining keys are dropped, yet the command
        // counts as run.
        if (!form_->isVisible()) break;  // Alt+F4
        QTest::sendKeyEvent(QTest::Release, target(), key.key, key.text, key.modifiers);
      }
      return true;
    case Kind::Click: {
      const QString name = QString::fromStdString(command.text);
      // No null test here: this relies on CheckBeforeTheFirstLine having found the name.
      QWidget* control = name == form_->objectName() ? static_cast<QWidget*>(form_)
                                                     : form_->findChild<QWidget*>(name);
      QWidget* receiver = control;
      // A list receives its clicks in its viewport.
      if (auto* list = qobject_cast<QAbstractScrollArea*>(control)) receiver = list->viewport();
      // The centre is taken in the control's coordinates and mapped to the receiver's. For a
      // 200x100 list whose viewport starts at (1,1), the centre (99,49) becomes (98,48); where
      // both are the same widget it is unchanged.
      QTest::mouseClick(receiver, Qt::LeftButton, {},
                        receiver->mapFrom(control, control->rect().center()));
      return true;
    }
    case Kind::Clipboard:
      QGuiApplication::clipboard()->setText(FromCp1252(command.text));
      return true;
    case Kind::Dump:
      if (!harness::WriteStateDump(std::cout, StateDump(*form_), error)) {
        status = harness::kDumpFailedExitCode;
        return false;
      }
      return true;
    case Kind::Trace:
      trace_.SetOn(command.on);
      return true;
    case Kind::Screenshot:
      return Screenshot(command.text, error);
    case Kind::Close:
      form_->close();
      return true;
  }
  return true;
}

// The picture is encoded in memory and written as the other sample writes its screenshots, so a
// failure names its cause and never leaves a half-written file behind.
bool ScriptRunner::Screenshot(const std::string& path, std::string& error) {
  QByteArray png;
  QBuffer buffer(&png);
  if (!buffer.open(QIODevice::WriteOnly) || !form_->grab().toImage().save(&buffer, "PNG")) {
    error = "screenshot " + path + ": the window could not be encoded as PNG";
    return false;
  }
  std::string message;
  // The size is passed explicitly because PNG data contains zero bytes, which would cut a C string
  // short.
  if (!rtl::WriteWholeFile(path, std::string_view(png.constData(), size_t(png.size())), message)) {
    error = "screenshot " + path + ": " + message;
    return false;
  }
  return true;
}

}  // namespace sample_qt
