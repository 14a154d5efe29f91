// Fuzzes the form description reader: any text either builds a form (which is then shown,
// creating every window, and freed) or raises the platform's EReadError; nothing else escapes,
// and freeing the form leaves no global memory block behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "coinfold/coinfold.h"
#include "display/offscreen.h"
#include "rtl/exceptions.h"
#include "vcl/vcl.h"
#include "win/win.h"

namespace {

display::OffscreenDisplay& Screen() {
  static display::OffscreenDisplay screen(640, 480, 120);
  return screen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  coinfold::RegisterCoinfold();
  win::ResetWindowSystem();
  win::SetDisplay(&Screen());
  const std::string text(reinterpret_cast<const char*>(data), size);

  auto* form = new vcl::TForm(vcl::Application);
  try {
    form->ReadFromText(text);
    form->Show();
    vcl::Application->ProcessMessages();
  } catch (const rtl::EReadError&) {
    // The one failure a description may cause.
  }
  form->Free();
  if (win::GetGlobalAccount().live != 0) std::abort();
  vcl::Application->Reset();
  win::ResetWindowSystem();
  return 0;
}
