// Makes the tty display available to the platform options as --platform=tty. Linked into a
// program as an object library, so that the registration is never dropped by the linker.
#include "display/tty.h"
#include "vcl/platform_options.h"

namespace {

const vcl::DisplayRegistration kTty(
    "tty", [](const vcl::DisplaySettings& s, std::string& error) -> std::unique_ptr<win::Display> {
      display::TtyOptions options;
      options.ppi = s.ppi_given ? s.pixels_per_inch : 120;
      return display::TtyDisplay::Open(options, error);
    });

}  // namespace
