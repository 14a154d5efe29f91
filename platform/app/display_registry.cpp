/*
 * Keeps one process-wide map from display name to factory, which registrations fill and both
 * lookups and the name list read.
 */
#include "app/display_registry.h"

#include <map>

#include "display/offscreen.h"

namespace app {
namespace {

std::map<std::string, DisplayFactory, std::less<>>& Factories() {
  // Built on first use, so registration objects in other sources may run before this one's
  // initializers.
  static std::map<std::string, DisplayFactory, std::less<>> factories;
  return factories;
}

// Here rather than in a registration source of its own, so that any program with the
// registry has it.
const DisplayRegistration kOffscreen("offscreen",
                                     [](const DisplaySettings& s,
                                        std::string&) -> std::unique_ptr<win::Display> {
                                       return std::make_unique<display::OffscreenDisplay>(
                                           s.screen_width, s.screen_height, s.pixels_per_inch);
                                     });

}  // namespace

void RegisterDisplayFactory(const std::string& name, DisplayFactory factory) {
  // An empty factory is never stored, so whatever a lookup finds can be called.
  if (!factory) {
    Factories().erase(name);
    return;
  }
  Factories()[name] = std::move(factory);
}

const DisplayFactory* FindDisplayFactory(std::string_view name) {
  auto& factories = Factories();
  auto it = factories.find(name);
  // Points into the map: adding other names leaves it valid, removing this name does not.
  return it == factories.end() ? nullptr : &it->second;
}

std::vector<std::string> RegisteredDisplayNames() {
  std::vector<std::string> names;
  // Byte order: "X11" would precede "tty".
  for (const auto& entry : Factories()) names.push_back(entry.first);
  return names;
}

}  // namespace app
