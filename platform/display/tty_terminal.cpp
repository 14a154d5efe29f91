#include "display/tty_terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <clocale>
#include <cstdlib>
#include <cstring>

namespace display::tty {
namespace {

// Everything the restore needs, kept where a signal handler can use it without allocating.
struct Saved {
  std::atomic<bool> active{false};
  int in_fd = -1, out_fd = -1;
  termios shell_mode{};
  char leave_seq[512] = {};  // turns mouse and paste reports off, leaves the alternate screen
  std::size_t leave_len = 0;
  // Standard output/error while held back: the original descriptor and the holding file.
  int held_fd[2] = {-1, -1}, original_fd[2] = {-1, -1};
};
Saved g;

// Writes without ever blocking for long: when nobody reads the terminal (a stopped pane, flow
// control), the bytes that do not get out within kStallMs of no progress are dropped, so that
// a restore on the way out cannot hold the program up. Only async-signal-safe calls; the
// descriptor's own flags (shared with the shell) are put back.
constexpr int kStallMs = 200;

void WriteAll(int fd, const char* p, std::size_t n) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0 && !(flags & O_NONBLOCK)) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) break;
      pollfd pfd{fd, POLLOUT, 0};
      if (::poll(&pfd, 1, kStallMs) <= 0) break;
      continue;
    }
    p += w;
    n -= std::size_t(w);
  }
  if (flags >= 0 && !(flags & O_NONBLOCK)) ::fcntl(fd, F_SETFL, flags);
}

void Append(const char* s) {
  if (!s || s == reinterpret_cast<const char*>(-1)) return;
  const std::size_t n = std::strlen(s);
  if (g.leave_len + n >= sizeof g.leave_seq) return;
  std::memcpy(g.leave_seq + g.leave_len, s, n);
  g.leave_len += n;
}

// Writes the held-back output to where it was meant to go and puts the descriptors back.
// Only async-signal-safe calls.
void ReleaseHeldOutput() {
  for (int i = 0; i < 2; ++i) {
    if (g.held_fd[i] < 0) continue;
    const int target = i + 1;
    ::dup2(g.original_fd[i], target);
    char buf[4096];
    ::lseek(g.held_fd[i], 0, SEEK_SET);
    for (;;) {
      const ssize_t r = ::read(g.held_fd[i], buf, sizeof buf);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      WriteAll(target, buf, std::size_t(r));
    }
    ::close(g.held_fd[i]);
    ::close(g.original_fd[i]);
    g.held_fd[i] = g.original_fd[i] = -1;
  }
}

// The restore a signal handler can do: the leave sequence, then the shell's terminal mode.
void RestoreFromSignal() {
  if (!g.active.exchange(false)) return;
  WriteAll(g.out_fd, g.leave_seq, g.leave_len);
  // At once, not after the output drains: that would wait on a terminal nobody reads.
  ::tcsetattr(g.in_fd, TCSANOW, &g.shell_mode);
  ReleaseHeldOutput();
}

void OnFatalSignal(int sig) {
  RestoreFromSignal();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

// Every signal whose default action ends the program (the real-time ones too, below).
constexpr int kSignals[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                            SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                            SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO, SIGPWR,
                            SIGSYS};

// Which signals get our handler: all but those ignored when the session opens (seen before
// ncurses puts its own on some), so that one the program was started with ignored (nohup's
// SIGHUP) stays ignored.
bool g_handled[NSIG] = {};

template <class F>
void ForEachEndingSignal(F f) {
  for (int sig : kSignals) f(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) f(sig);
}

void NoteDefaultSignals() {
  ForEachEndingSignal([](int sig) {
    struct sigaction old {};
    g_handled[sig] = ::sigaction(sig, nullptr, &old) == 0 &&
                     ((old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_IGN);
  });
}

void InstallSignalHandlers() {
  struct sigaction sa {};
  sa.sa_handler = OnFatalSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESETHAND | SA_NODEFER;
  ForEachEndingSignal([&](int sig) {
    if (g_handled[sig]) ::sigaction(sig, &sa, nullptr);
  });
}

void RemoveSignalHandlers() {
  ForEachEndingSignal([](int sig) {
    if (g_handled[sig]) ::signal(sig, SIG_DFL);
    g_handled[sig] = false;
  });
}

TerminalSession* g_session = nullptr;

void RestoreAtExit() {
  if (g_session) g_session->Restore();
}

// Holds back descriptor FD (1 or 2) when it is the terminal.
void HoldBack(int fd) {
  if (!::isatty(fd)) return;
  std::FILE* f = std::tmpfile();
  if (!f) return;
  const int held = ::dup(::fileno(f));
  std::fclose(f);
  if (held < 0) return;
  std::fflush(fd == 1 ? stdout : stderr);
  const int original = ::dup(fd);
  if (original < 0 || ::dup2(held, fd) < 0) {
    ::close(held);
    if (original >= 0) ::close(original);
    return;
  }
  g.held_fd[fd - 1] = held;
  g.original_fd[fd - 1] = original;
}

int OpenTty(int std_fd, int flags) {
  if (::isatty(std_fd)) return ::dup(std_fd);
  return ::open("/dev/tty", flags | O_CLOEXEC);
}

}  // namespace

std::unique_ptr<TerminalSession> TerminalSession::Open(std::string& error) {
  if (g.active) {
    error = "the terminal is already in use by another display";
    return nullptr;
  }
  const int in_fd = OpenTty(0, O_RDONLY), out_fd = OpenTty(1, O_WRONLY);
  if (in_fd < 0 || out_fd < 0) {
    if (in_fd >= 0) ::close(in_fd);
    if (out_fd >= 0) ::close(out_fd);
    error = "no terminal: standard input and output are not a terminal and /dev/tty cannot be opened";
    return nullptr;
  }
  // Characters come and go as UTF-8 when the environment says so.
  std::setlocale(LC_CTYPE, "");
  const char* term = std::getenv("TERM");
  int err = 0;
  if (!term || !*term || setupterm(term, out_fd, &err) != OK) {
    error = std::string("cannot use the terminal type \"") + (term ? term : "") +
            "\" (TERM): no terminal description for it";
    ::close(in_fd);
    ::close(out_fd);
    return nullptr;
  }
  del_curterm(cur_term);

  std::unique_ptr<TerminalSession> s(new TerminalSession());
  g.in_fd = in_fd;
  g.out_fd = out_fd;
  ::tcgetattr(in_fd, &g.shell_mode);
  s->out_ = ::fdopen(::dup(out_fd), "w");
  s->in_ = ::fdopen(::dup(in_fd), "r");
  if (!s->out_ || !s->in_) {
    error = "cannot open the terminal's streams";
    return nullptr;
  }
  NoteDefaultSignals();
  s->screen_ = newterm(term, s->out_, s->in_);
  if (!s->screen_) {
    error = std::string("cannot start the terminal \"") + term + "\"";
    return nullptr;
  }
  set_term(s->screen_);

  g.leave_len = 0;
  Append("\033[?1000l\033[?1002l\033[?1006l");
  const char* paste_off = tigetstr(const_cast<char*>("BD"));
  Append(paste_off && paste_off != reinterpret_cast<char*>(-1) ? paste_off : "\033[?2004l");
  Append(exit_attribute_mode);
  Append(cursor_normal);
  Append(keypad_local);
  Append(exit_ca_mode);

  HoldBack(1);
  HoldBack(2);
  g_session = s.get();
  g.active = true;
  InstallSignalHandlers();
  static bool at_exit_registered = false;
  if (!at_exit_registered) {
    std::atexit(RestoreAtExit);
    at_exit_registered = true;
  }
  return s;
}

TerminalSession::~TerminalSession() {
  Restore();
  if (screen_) delscreen(screen_);
  if (out_) std::fclose(out_);
  if (in_) std::fclose(in_);
  if (g.in_fd >= 0) ::close(g.in_fd);
  if (g.out_fd >= 0) ::close(g.out_fd);
  g.in_fd = g.out_fd = -1;
  if (g_session == this) g_session = nullptr;
}

int TerminalSession::InputFd() const { return in_ ? ::fileno(in_) : -1; }

void TerminalSession::WriteControl(const char* seq) {
  if (!g.active || !seq) return;
  std::fflush(out_);
  WriteAll(g.out_fd, seq, std::strlen(seq));
}

void TerminalSession::Restore() {
  if (!g.active) return;
  RemoveSignalHandlers();
  // Reports off before ncurses leaves the alternate screen and puts the shell's mode back.
  const char* paste_off = tigetstr(const_cast<char*>("BD"));
  std::fputs("\033[?1000l\033[?1002l\033[?1006l", out_);
  std::fputs(paste_off && paste_off != reinterpret_cast<char*>(-1) ? paste_off : "\033[?2004l", out_);
  std::fflush(out_);
  endwin();
  std::fflush(out_);
  ::tcsetattr(g.in_fd, TCSADRAIN, &g.shell_mode);
  g.active = false;
  std::fflush(stdout);
  std::fflush(stderr);
  ReleaseHeldOutput();
}

}  // namespace display::tty
