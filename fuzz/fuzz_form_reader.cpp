// Fuzzes the form description reader: any text either builds a form (which is then shown,
// creating every window, and freed) or raises the platform's EReadError; nothing else escapes,
// and freeing the form leaves no global memory block behind. The form is a plain TForm (the
// sample's own description is built into the program, not read from outside; its seed here
// names no handlers). COINFOLD_FUZZ_VERBOSE=1 prints what became of each input (for checking
// the seeds).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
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
  static const bool verbose = std::getenv("COINFOLD_FUZZ_VERBOSE") != nullptr;
  coinfold::RegisterCoinfold();
  win::ResetWindowSystem();
  win::SetDisplay(&Screen());
  const std::string text(reinterpret_cast<const char*>(data), size);

  auto* form = new vcl::TForm(vcl::Application);
  try {
    form->ReadFromText(text);
    form->Show();
    vcl::Application->ProcessMessages();
    if (verbose) std::cerr << "read and shown\n";
  } catch (const rtl::EReadError& e) {
    // The one failure a description may cause.
    if (verbose) std::cerr << "read error: " << e.what() << "\n";
  }
  form->Free();
  if (win::GetGlobalAccount().live != 0) std::abort();
  vcl::Application->Reset();
  win::ResetWindowSystem();
  return 0;
}
