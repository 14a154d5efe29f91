/*
 * Hands out a script's lines through one stream pointer, in_, which Open sets to the caller's
 * stream or an opened file and Rewind may move to the copy. Next reads through that pointer and,
 * while copying_ is set, also writes what it read to the copy. The order is Open, Next until it
 * returns false, Rewind, then Next again; a Rewind before the end would leave the copy short.
 */
#include "harness/script_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace harness {

bool ScriptReader::Open(const std::string& file, std::istream& input, std::string& error) {
  line_number_ = 0;
  copy_.reset();
  copying_ = false;
  if (file == "-") {
    in_ = &input;
  } else {
    // POSIX lets a folder be opened for reading and fails only at the read, so it is refused here.
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
      error = "cannot read the script " + file + ": it is a folder";
      return false;
    }
    file_ = std::make_unique<std::ifstream>(file, std::ios::binary);
    if (!*file_) {
      error = "cannot open the script " + file + ": " + std::strerror(errno);
      return false;
    }
    in_ = file_.get();
  }
  const bool seekable = in_->tellg() != std::streampos(-1);
  in_->clear();
  if (!seekable) {
    // An unnamed file in the temporary folder: gone as soon as it is closed.
    const char* dir = std::getenv("TMPDIR");
    std::string path = std::string(dir && *dir ? dir : "/tmp") + "/coinfold-script-XXXXXX";
    const int fd = ::mkstemp(path.data());
    if (fd < 0) {
      error = "cannot keep a copy of the script in the temporary folder: " +
              std::string(std::strerror(errno));
      return false;
    }
    // mkstemp has filled in the name in place. The stream opens the file by that name, so the name
    // can be removed only afterwards.
    copy_ = std::make_unique<std::fstream>(
        path, std::ios::in | std::ios::out | std::ios::trunc | std::ios::binary);
    ::unlink(path.c_str());
    ::close(fd);
    if (!*copy_) {
      error = "cannot keep a copy of the script in the temporary folder";
      return false;
    }
    copying_ = true;
  }
  return true;
}

bool ScriptReader::Next(std::string& line, std::string& error) {
  line.clear();
  if (!in_->good()) return false;
  char chunk[65536];
  bool any = false;
  for (;;) {
    in_->getline(chunk, sizeof chunk);
    const std::size_t got = std::size_t(in_->gcount());
    // getline counts the LF it took; a full chunk with no LF sets failbit and leaves the rest.
    const bool ended = !in_->fail() && !in_->eof();
    // 65535 bytes and then an LF still fit in one chunk; with a further byte instead of the LF the
    // line goes on in the next round.
    const bool full = in_->fail() && !in_->eof() && !in_->bad() && got == sizeof chunk - 1;
    const std::size_t text = ended ? got - 1 : got;
    if (got > 0) any = true;
    if (line.size() + text > kLineLimit) {
      error = "line " + std::to_string(line_number_ + 1) + ": longer than " +
              std::to_string(kLineLimit) + " bytes";
      return false;
    }
    line.append(chunk, text);
    if (full) {
      in_->clear();
      continue;
    }
    if (in_->bad()) {
      error = "line " + std::to_string(line_number_ + 1) + ": the script cannot be read";
      return false;
    }
    // A last line without an LF also lands here, but has set any, perhaps in an earlier chunk, and
    // is returned.
    if (!ended && !any) return false;  // the end, after the last line
    break;
  }
  ++line_number_;
  // Copied before the CR and the byte-order mark are cut, so the second pass makes the same cuts
  // again.
  if (copying_) *copy_ << line << '\n';
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line_number_ == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
  return true;
}

bool ScriptReader::Rewind(std::string& error) {
  line_number_ = 0;
  if (copying_) {
    // From now on the copy is what is read; nothing more is written to it.
    copying_ = false;
    // Next does not check its writes; the flush brings a failed one to light before the copy is
    // relied on.
    copy_->flush();
    if (!*copy_) {
      error = "cannot keep a copy of the script in the temporary folder (is it full?)";
      return false;
    }
    in_ = copy_.get();
  }
  // seekg does nothing while failbit is set, as it may be after the first pass.
  in_->clear();
  in_->seekg(0);
  if (!*in_) {
    error = "the script cannot be read again";
    return false;
  }
  return true;
}

}  // namespace harness
