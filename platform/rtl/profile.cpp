#include "rtl/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "rtl/ascii.h"

namespace rtl {
namespace {

// Blanks around names and values are not part of them; other bytes (0xA0 included) are.
bool IsTrimmed(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsTrimmed(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsTrimmed(text.back())) text.remove_suffix(1);
  return text;
}

// A value in one pair of double quotes is read without them, as the desktop reads its
// profiles (sDecimal="," is a comma); a lone or unmatched quote is a character of the value.
std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value.remove_prefix(1);
    value.remove_suffix(1);
  }
  return value;
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

bool Profile::Load(const std::string& path, Profile& profile, std::string& error) {
  // Opened without blocking, so that a FIFO with no writer (or a device) cannot hold the
  // program up: only a regular file is read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open the profile '" + path + "': " + std::strerror(errno);
    return false;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    error = "the profile '" + path + "' is not a regular file and is not read";
    return false;
  }
  std::unique_ptr<std::FILE, FileCloser> file(::fdopen(fd, "rb"));
  if (!file) {
    error = "cannot open the profile '" + path + "': " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  std::string text;
  char buffer[16384];
  int read_error = 0;
  for (;;) {
    errno = 0;
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
    if (got == 0) {
      read_error = errno;
      break;
    }
    if (text.size() + got > kSizeLimit) {
      error = "the profile '" + path + "' is larger than " + std::to_string(kSizeLimit) +
              " bytes and is not read";
      return false;
    }
    text.append(buffer, got);
  }
  if (std::ferror(file.get())) {
    error = "cannot read the profile '" + path +
            "': " + (read_error != 0 ? std::strerror(read_error) : "read error");
    return false;
  }
  profile = FromText(text);
  return true;
}

Profile Profile::FromText(const std::string& text) {
  Profile profile;
  std::map<std::string, std::string>* section = nullptr;
  std::string_view rest(text);
  // Editors on the desktop start UTF-8 files with a byte-order mark; it is not part of the
  // first line.
  if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = Trim(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);

    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      // "[name" without its bracket still names a section: the rest of the line.
      std::string_view name = line.substr(1);
      name = name.substr(0, name.find(']'));
      section = &profile.sections_[AsciiLowerCase(Trim(name))];
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || section == nullptr) continue;
    section->try_emplace(AsciiLowerCase(Trim(line.substr(0, equals))),
                         std::string(Unquote(Trim(line.substr(equals + 1)))));
  }
  return profile;
}

std::optional<std::string> Profile::Get(const std::string& section, const std::string& key) const {
  const auto found_section = sections_.find(AsciiLowerCase(section));
  if (found_section == sections_.end()) return std::nullopt;
  const auto found_key = found_section->second.find(AsciiLowerCase(key));
  if (found_key == found_section->second.end()) return std::nullopt;
  return found_key->second;
}

}  // namespace rtl
