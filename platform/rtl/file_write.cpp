#include "rtl/file_write.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace rtl {
namespace {

std::string Reason(const std::string& path, int err) {
  return "cannot write " + path + ": " + std::strerror(err);
}

// Writes every byte to FD; errno describes a failure. SIGPIPE is held back meanwhile, so a
// pipe or FIFO whose reader has gone gives EPIPE here instead of ending the program; a SIGPIPE
// that this write raised is taken off the pending set again.
bool WriteAll(int fd, std::string_view bytes) {
  sigset_t pipe_only, old;
  sigemptyset(&pipe_only);
  sigaddset(&pipe_only, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_only, &old);
  sigset_t pending_before;
  sigpending(&pending_before);
  const bool was_pending = sigismember(&pending_before, SIGPIPE);
  bool ok = true;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    bytes.remove_prefix(std::size_t(n));
  }
  const int saved = errno;
  if (!ok && saved == EPIPE && !was_pending) {
    const timespec none{0, 0};
    sigtimedwait(&pipe_only, nullptr, &none);
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  errno = saved;
  return ok;
}

bool WriteInPlace(const std::string& path, std::string_view bytes, std::string& error) {
  // Non-blocking open: a FIFO with no reader fails with ENXIO instead of waiting for ever.
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = errno == ENXIO ? "cannot write " + path + ": nobody is reading it"
                           : Reason(path, errno);
    return false;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  const bool ok = WriteAll(fd, bytes);
  const int write_errno = errno;
  if (::close(fd) != 0 && ok) {
    error = Reason(path, errno);
    return false;
  }
  if (!ok) error = Reason(path, write_errno);
  return ok;
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

bool ReplaceRegular(const std::string& target, const std::string& shown, const struct stat* old,
                    std::string_view bytes, std::string& error) {
  const std::size_t slash = target.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string temp = folder + "." + name + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    error = Reason(shown, errno);
    return false;
  }
  // mkostemp makes the file private; the result gets the mode a new file (or the old one) has.
  ::fchmod(fd, old ? (old->st_mode & 07777) : NewFileMode());
  bool ok = WriteAll(fd, bytes);
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());  // ours; the name asked for is left as it was
    error = Reason(shown, err);
  }
  return ok;
}

}  // namespace

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
  if (path.empty()) {
    error = "cannot write a file without a name";
    return false;
  }
  std::string target = path;
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) {  // a dangling link, or a folder on its way that is missing
      error = Reason(path, errno);
      return false;
    }
    target = resolved;
    std::free(resolved);
  }
  if (::stat(target.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) {
      error = Reason(path, EISDIR);
      return false;
    }
    if (!S_ISREG(info.st_mode)) return WriteInPlace(target, bytes, error);
    return ReplaceRegular(target, path, &info, bytes, error);
  }
  return ReplaceRegular(target, path, nullptr, bytes, error);
}

}  // namespace rtl
