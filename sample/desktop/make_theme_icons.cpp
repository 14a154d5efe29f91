// coinfold-theme-icons DIR NAME SIZE...: writes the sample's icon for the hicolor icon theme as
// DIR/SIZExSIZE/apps/NAME.png for each SIZE (a multiple of 32), from the icon of the sample's
// main window as its form description gives it. Run at build time; the tree is installed under
// share/icons/hicolor.
#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "display/offscreen.h"
#include "gdi/gdi.h"
#include "sample/Unit1.h"
#include "sample/desktop/theme_icon.h"
#include "vcl/vcl.h"
#include "win/win.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: coinfold-theme-icons DIR NAME SIZE...\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  const std::string name = argv[2];

  // The form as the program builds it, on a display that shows nothing.
  display::OffscreenDisplay display;
  win::SetDisplay(&display);
  vcl::Application->CreateForm(Form1);
  const vcl::TIcon& icon = Form1->Icon();
  if (icon.Empty()) {
    std::cerr << "coinfold-theme-icons: the main window has no icon\n";
    return 1;
  }

  for (int i = 3; i < argc; ++i) {
    const std::string_view arg = argv[i];
    int size = 0;
    const auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), size);
    if (ec != std::errc() || end != arg.data() + arg.size() || size < vcl::TIcon::kSize ||
        size % vcl::TIcon::kSize != 0 || size > 32 * vcl::TIcon::kSize) {
      std::cerr << "coinfold-theme-icons: size '" << arg << "' is not a multiple of "
                << vcl::TIcon::kSize << " up to " << 32 * vcl::TIcon::kSize << "\n";
      return 2;
    }
    const std::vector<std::uint32_t> pixels =
        sample::ThemeIconPixels(icon.Pixels(), vcl::TIcon::kSize, size / vcl::TIcon::kSize);
    const std::string s = std::to_string(size);
    const std::filesystem::path folder = dir / (s + "x" + s) / "apps";
    std::error_code fs_error;
    std::filesystem::create_directories(folder, fs_error);
    const std::string path = (folder / (name + ".png")).string();
    std::string error;
    if (fs_error || !gdi::WritePngWithAlpha(pixels, size, size, path, error)) {
      std::cerr << "coinfold-theme-icons: cannot write " << path << ": "
                << (fs_error ? fs_error.message() : error) << "\n";
      return 1;
    }
  }
  vcl::Application->Reset();
  win::ResetWindowSystem();
  return 0;
}
