// The profile: an INI file of [sections] with key=value lines, as the window system keeps its
// settings in. Reading never fails hard: a file that cannot be read is reported and treated as
// empty.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace rtl {

class Profile {
 public:
  // Reads PATH. On failure returns nullopt and puts a message naming the file in ERROR.
  static std::optional<Profile> Load(const std::string& path, std::string& error);
  static Profile FromText(const std::string& text);

  // Sections and keys compare case-insensitively; the value is the text after "=", trimmed.
  std::optional<std::string> Get(const std::string& section, const std::string& key) const;

 private:
  std::map<std::string, std::map<std::string, std::string>> sections_;  // lower-cased names
};

}  // namespace rtl
