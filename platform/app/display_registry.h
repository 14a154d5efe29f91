// The displays a program can show its windows on, by name. The offscreen display is always
// there; the x11 and tty displays register themselves with a DisplayRegistration object at
// namespace scope in a source the program links in whole (an OBJECT library such as
// tty_register.cpp's, or a static library linked with $<LINK_LIBRARY:WHOLE_ARCHIVE,...>; a
// plain static library would drop the unreferenced object). A display of a program's own is
// registered the same way, and --platform=NAME then picks it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "win/win.h"

namespace app {

struct DisplaySettings {
  int screen_width = 640, screen_height = 480;
  bool screen_given = false;
  int pixels_per_inch = 120;
  bool ppi_given = false;
  // True when the display is only being tried for the default choice: it should fail quietly
  // (and quickly) when it cannot be used.
  bool probing = false;
};
// Makes the display, or returns nullptr with ERROR saying why it cannot be used.
using DisplayFactory =
    std::function<std::unique_ptr<win::Display>(const DisplaySettings&, std::string& error)>;

// Registers (or replaces) the factory of NAME; an empty FACTORY removes NAME.
void RegisterDisplayFactory(const std::string& name, DisplayFactory factory);
const DisplayFactory* FindDisplayFactory(std::string_view name);
// The names registered, in alphabetical order.
std::vector<std::string> RegisteredDisplayNames();

struct DisplayRegistration {
  DisplayRegistration(const std::string& name, DisplayFactory factory) {
    RegisterDisplayFactory(name, std::move(factory));
  }
};

}  // namespace app
