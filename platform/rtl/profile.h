// The profile: an INI file of [sections] with key=value lines, as the window system keeps its
// settings in. Reading never fails hard: a file that cannot be read is reported and treated as
// empty.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>

namespace rtl {

class Profile {
 public:
  // A profile holds a handful of settings; a file larger than this is refused rather than read.
  static constexpr std::size_t kSizeLimit = std::size_t{1} << 20;

  // Reads PATH into PROFILE. False with a message naming the file in ERROR (PROFILE as it was)
  // when it cannot be read.
  static bool Load(const std::string& path, Profile& profile, std::string& error);
  // Any bytes are accepted: lines end in LF (a CR before it is dropped); "[name]" starts a
  // section; "key=value" sets a key of the current section (the first setting of a key wins);
  // lines starting with ";", lines without "=" and keys before the first section are ignored.
  static Profile FromText(const std::string& text);

  // Sections and keys compare case-insensitively; the value is the text after "=", trimmed, and
  // without the double quotes when it is enclosed in one pair of them.
  std::optional<std::string> Get(const std::string& section, const std::string& key) const;

 private:
  std::map<std::string, std::map<std::string, std::string>> sections_;  // lower-cased names
};

}  // namespace rtl
