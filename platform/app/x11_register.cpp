// Makes the X11 display available to the display registry as --platform=x11. Linked into a
// program as an object library, so that the registration is never dropped by the linker.
#include "app/display_registry.h"
#include "display/x11.h"

namespace {

const app::DisplayRegistration kX11(
    "x11", [](const app::DisplaySettings& s, std::string& error) -> std::unique_ptr<win::Display> {
      display::X11Options options;
      options.ppi = s.ppi_given ? s.pixels_per_inch : 0;  // 0: the server's figure
      return display::X11Display::Open(options, error);
    });

}  // namespace
