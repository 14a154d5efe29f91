// A program running in its own tmux server, for the tty display's end-to-end tests: keys go in
// with send-keys, the screen comes out with capture-pane (with or without colour escapes), and
// every wait polls the screen until a deadline instead of sleeping.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

namespace tty_test {

inline std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

inline std::string RunCommand(const std::string& cmd) {
  std::string out;
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

inline bool HaveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class Tmux {
 public:
  // Starts SHELL_COMMAND in a WIDTH x HEIGHT pane with a UTF-8 locale and TERM=TERM_NAME; the
  // pane stays after the command ends, so the terminal's state can be read.
  Tmux(const std::string& shell_command, int width, int height,
       const std::string& term_name = "tmux-256color") {
    static int counter = 0;
    socket_ = "coinfold-tty-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    const std::string inner = "export LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=" + term_name + "; " +
                              shell_command + "; s=$?; echo; echo EXIT=$s; sleep 120";
    Run("new-session -d -x " + std::to_string(width) + " -y " + std::to_string(height) + " " +
        Quote(inner));
  }
  ~Tmux() { Run("kill-server"); }
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  std::string Run(const std::string& args) const {
    return RunCommand("tmux -f /dev/null -L " + socket_ + " " + args + " 2>/dev/null");
  }
  std::string Screen(bool escapes = false) const {
    return Run(std::string("capture-pane -p -t 0") + (escapes ? " -e" : ""));
  }
  // One of tmux's format variables of the pane (alternate_on, mouse_any_flag, cursor_x...).
  std::string Var(const std::string& name) const {
    std::string v = Run("display -p -t 0 " + Quote("#{" + name + "}"));
    while (!v.empty() && (v.back() == '\n' || v.back() == '\r')) v.pop_back();
    return v;
  }
  void Keys(const std::string& keys) const { Run("send-keys -t 0 " + keys); }

  // Polls the screen until PRED holds or MS milliseconds pass; true when it held.
  bool WaitFor(const std::function<bool(const std::string&)>& pred, bool escapes = false,
               int ms = 8000) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
      last_ = Screen(escapes);
      if (pred(last_)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < end);
    return false;
  }
  bool WaitForText(const std::string& text, bool escapes = false, int ms = 8000) const {
    return WaitFor([&](const std::string& s) { return s.find(text) != std::string::npos; },
                   escapes, ms);
  }
  // The screen the last wait saw (for failure messages).
  const std::string& Last() const { return last_; }

 private:
  std::string socket_;
  mutable std::string last_;
};

// A fresh directory for one test's files.
inline std::filesystem::path TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "coinfold-tty-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) return std::filesystem::temp_directory_path();
  return tmpl;
}

// The size of the file at PATH once it has stopped growing (what a pipe-pane has carried of a
// redraw), waiting about eight seconds at most.
inline std::uintmax_t SettledFileSize(const std::filesystem::path& path) {
  std::uintmax_t size = 0;
  for (int stable = 0, i = 0; stable < 10 && i < 400; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::uintmax_t now = std::filesystem::exists(path) ? std::filesystem::file_size(path) : 0;
    stable = (now == size && now > 0) ? stable + 1 : 0;
    size = now;
  }
  return size;
}

}  // namespace tty_test
