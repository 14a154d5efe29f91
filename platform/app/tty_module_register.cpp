// Makes the tty display available to the display registry as --platform=tty, from its module
// (display/tty_module.h): the terminal libraries are loaded only when the display is chosen.
// Linked into a program as an object library, so that the registration is never dropped by the
// linker; a program links this one or tty_register.cpp's, not both.
#include "app/display_registry.h"
#include "display/tty_module.h"

namespace {

const app::DisplayRegistration kTty(
    "tty", [](const app::DisplaySettings& s, std::string& error) -> std::unique_ptr<win::Display> {
      display::TtyOptions options;
      options.ppi = s.ppi_given ? s.pixels_per_inch : 120;
      return display::tty_module::OpenDisplay(options, error);
    });

}  // namespace
