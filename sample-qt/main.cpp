// coinfold-sample-qt: the sample application with the Qt amount field.
#include <QApplication>
#include <QScreen>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "harness/dump_output.h"
#include "harness/script_commands.h"
#include "qt/amount_edit.h"
#include "rtl/environment.h"
#include "sample-qt/Unit1.h"
#include "sample-qt/event_trace.h"
#include "sample-qt/sample_options.h"
#include "sample-qt/script_runner.h"
#include "sample-qt/state_dump.h"

namespace {

using namespace sample_qt;

// The longest blink phase the environment may ask for, as in the platform's x11 display.
constexpr int kMaxCaretBlinkMs = 3600000;

[[noreturn]] void Usage(const std::string& error) {
  std::fprintf(stderr, "%s: %s\n", kProgramName, error.c_str());
  std::exit(harness::kUsageExitCode);
}

// Qt ends the program with abort() when its platform plugin cannot start, as on a machine with
// no display: while the application is made, that is reported as a platform that cannot be
// started, with the way out; every other message goes on to Qt's own handler.
QtMessageHandler qt_handler = nullptr;
void StartupMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) return qt_handler(type, context, message);
  std::fprintf(stderr,
               "%s: Qt found no platform to show the window on (is there a display?); start it "
               "on an X11 or Wayland desktop, or choose --platform=offscreen (the default with "
               "--script)\n",
               kProgramName);
  std::_Exit(harness::kUsageExitCode);
}

}  // namespace

int main(int argc, char** argv) {
  harness::SharedOptions options;
  std::vector<char*> rest;
  std::string error;
  if (harness::AsksForHelp(argc, argv)) {
    std::fputs(SampleHelpText().c_str(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
  }
  if (!ParseSampleOptions(argc, argv, options, rest, error) ||
      !harness::StandardInputUsable(options, error))
    Usage(error);
  std::unique_ptr<harness::ScriptCommands> commands;
  if (options.script) {
    commands = harness::OpenCheckedScript(*options.script, std::cin, error);
    if (!commands) Usage(error);
  }
  // Output to a pipe whose reader has gone (a dump, a trace) is an error the program reports,
  // not a signal that ends it silently.
  std::signal(SIGPIPE, SIG_IGN);

  // Scripts run on Qt's offscreen platform; otherwise Qt chooses, unless told.
  const bool offscreen =
      options.platform == "offscreen" || (options.script && options.platform.empty());
  if (offscreen)
    qputenv("QT_QPA_PLATFORM", "offscreen");
  else if (options.platform == "x11")
    qputenv("QT_QPA_PLATFORM", "xcb");

  int qt_argc = int(rest.size());
  rest.push_back(nullptr);
  qt_handler = qInstallMessageHandler(StartupMessage);
  QApplication app(qt_argc, rest.data());
  qInstallMessageHandler(qt_handler);
  if (app.arguments().size() > 1)
    Usage("unexpected argument '" + app.arguments().at(1).toStdString() + "'");

  // The caret's blink as the platform's sample takes it: each phase this many milliseconds, 0
  // for none (measurements and pixel tests want a still caret); Qt's own blink without it.
  if (const char* blink = std::getenv("COINFOLD_CARET_BLINK_MS"); blink && *blink)
    QApplication::setCursorFlashTime(
        2 * rtl::WholeNumberFromEnvironment("COINFOLD_CARET_BLINK_MS",
                                            QApplication::cursorFlashTime() / 2, 0,
                                            kMaxCaretBlinkMs, std::cerr));

  coinfold::qt::AmountEdit::loadLocale(QString::fromStdString(options.profile.value_or("")));

  FormSettings settings;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (offscreen || !screen) {
    settings.screen_width = options.screen_width;
    settings.screen_height = options.screen_height;
    settings.pixels_per_inch = options.pixels_per_inch;
  } else {
    settings.screen_width = screen->geometry().width();
    settings.screen_height = screen->geometry().height();
    // As the platform's x11 display takes it: the desktop's figure (Xft.dpi, which Qt reports
    // as its logical DPI) where one is set, else the server's own.
    const qreal logical = screen->logicalDotsPerInch();
    settings.pixels_per_inch =
        options.ppi_given ? options.pixels_per_inch
                          : qRound(logical != 96 ? logical : screen->physicalDotsPerInch());
    settings.device_pixel_ratio = screen->devicePixelRatio();
  }

  EventTrace trace;
  ScriptRunner runner(std::move(commands), trace,
                      options.script ? harness::ScriptSourceName(*options.script) : "");
  runner.RunLeadingTraceLines();
  TForm1 form(settings, [&trace](QObject* field) { trace.Event(field, "OnChange"); });
  trace.Watch(form);
  trace.Event(&form, "OnCreate");
  form.FormCreate();
  form.show();
  if (options.script) runner.Start(form);

  const int status = app.exec();
  if (options.dump_at_exit && !harness::WriteStateDump(std::cout, StateDump(form), error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return harness::kDumpFailedExitCode;
  }
  return status;
}
