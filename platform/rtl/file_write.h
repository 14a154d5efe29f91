// Writing a whole file so that a failure leaves nothing half-done behind. A regular file (or a
// new name) is written to a temporary file in the same folder and renamed over the name only
// once every byte is out, so the old contents stay whole until then and a failure removes only
// the temporary file we made. A FIFO, terminal or other device is written in place and never
// removed. A symbolic link is followed: its target is replaced, the link stays.
#pragma once

#include <string>
#include <string_view>

namespace rtl {

// False with ERROR naming PATH and the system's reason ("No space left on device", "Broken
// pipe") when the bytes could not all be written. A FIFO nobody reads is an error at once, and
// a reader that goes away is reported, not a signal that ends the program.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace rtl
