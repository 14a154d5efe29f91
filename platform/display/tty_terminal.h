// The terminal under the tty display: opening it for ncurses, and giving it back exactly as it
// was on every way out — a normal end, exit(), Ctrl+C and fatal signals.
//
// While the session runs, whatever the program writes to standard output or error (a state
// dump, a trace, an error message) is held back when those go to the terminal, so that it
// neither garbles the screen nor vanishes with the alternate screen; it is written out once the
// terminal is restored.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

struct screen;

namespace display::tty {

class TerminalSession {
 public:
  // Opens the terminal on standard input and output, or /dev/tty when they are not one; null
  // with ERROR set when there is no usable terminal.
  static std::unique_ptr<TerminalSession> Open(std::string& error);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  int InputFd() const;
  // Writes a control sequence to the terminal now (after what ncurses has sent so far).
  void WriteControl(const char* seq);
  // Gives the terminal back (idempotent); the held-back output follows.
  void Restore();

 private:
  TerminalSession() = default;
  screen* screen_ = nullptr;
  std::FILE* in_ = nullptr;
  std::FILE* out_ = nullptr;
};

}  // namespace display::tty
