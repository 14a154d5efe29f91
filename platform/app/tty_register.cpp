// Makes the tty display available to the display registry as --platform=tty. Linked into a
// program as an object library, so that the registration is never dropped by the linker.
#include "app/display_registry.h"
#include "display/tty.h"

namespace {

const app::DisplayRegistration kTty(
    "tty", [](const app::DisplaySettings& s, std::string& error) -> std::unique_ptr<win::Display> {
      display::TtyOptions options;
      options.ppi = s.ppi_given ? s.pixels_per_inch : 120;
      return display::TtyDisplay::Open(options, error);
    });

}  // namespace
