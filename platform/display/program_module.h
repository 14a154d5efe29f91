// Where the displays find the modules they load only when needed (the screen-reader link, the
// terminal display): in the library folder beside the program's own folder, as installed
// (bin/ and LIBDIR/coinfold/) and in the build tree (sample/ and lib/coinfold/) alike,
// wherever the whole was moved to.
#pragma once

#include <dlfcn.h>
#include <unistd.h>

#include <string>
#include <string_view>

namespace display {

// Loads FILE_NAME from ../LIBDIR/coinfold/ or ../lib/coinfold/ of the program's folder, every
// symbol bound now (one missing fails here, not at a later call); null with ERROR saying why
// when it is in neither or does not load. Nothing unloads it.
inline void* LoadProgramModule(const char* libdir, const char* file_name, std::string& error) {
  char exe[4096] = {};
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) {
    error = std::string(file_name) + " cannot be found: the program's own path is unknown";
    return nullptr;
  }
  std::string folder(exe, std::size_t(n));
  folder.erase(folder.rfind('/') + 1);
  std::string looked;
  for (const std::string_view lib : {std::string_view(libdir), std::string_view("lib")}) {
    const std::string path = folder + "../" + std::string(lib) + "/coinfold/" + file_name;
    if (!looked.empty() && lib == libdir) break;  // LIBDIR is lib/ itself
    looked += (looked.empty() ? "" : ", ") + path;
    if (access(path.c_str(), F_OK) != 0) continue;
    if (void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return module;
    const char* why = dlerror();
    error = std::string(file_name) + " cannot be loaded: " + (why ? why : path);
    return nullptr;
  }
  error = std::string(file_name) + " is not installed (looked for " + looked + ")";
  return nullptr;
}

}  // namespace display
