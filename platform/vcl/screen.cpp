/*
 * Asks the window system afresh on each call and keeps no size here that could go stale; one
 * ownerless instance is created during static initialization.
 */
#include "vcl/screen.h"

#include "vcl/class_builder.h"

namespace vcl {

const TClassInfo& TScreen::StaticClassInfo() {
  static const TClassInfo info = ClassBuilder<TScreen, TComponent>("TScreen").Build();
  return info;
}

int TScreen::Width() const {
  return win::GetSystemMetrics(win::SM_CXSCREEN);
}
int TScreen::Height() const {
  return win::GetSystemMetrics(win::SM_CYSCREEN);
}
int TScreen::PixelsPerInch() const {
  return win::GetScreenPixelsPerInch();
}

// Lives to the end of the program.
TScreen* Screen = new TScreen(nullptr);

}  // namespace vcl
