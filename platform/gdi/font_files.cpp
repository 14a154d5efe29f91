/*
 * Turns a family name and style into a font file path by table lookup and checks that the file can
 * be read; an empty result sends MatchFamily on to fontconfig.
 */
#include "gdi/font_files.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "rtl/ascii.h"

namespace gdi {
namespace {

// Stem, suffix and ".ttf" are joined with nothing between, so each suffix carries its own hyphen.
struct KnownFamily {
  const char* family;
  const char* stem;           // path up to the style suffix
  const char* styles[4];      // regular, bold, italic, bold italic
};

// Checked against fontconfig's own answers by the font tests.
constexpr KnownFamily kFamilies[] = {
    {"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans",
     {"", "-Bold", "-Oblique", "-BoldOblique"}},
    {"DejaVu Sans Mono", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono",
     {"", "-Bold", "-Oblique", "-BoldOblique"}},
    {"DejaVu Serif", "/usr/share/fonts/truetype/dejavu/DejaVuSerif",
     {"", "-Bold", "-Italic", "-BoldItalic"}},
    {"Liberation Mono", "/usr/share/fonts/truetype/liberation2/LiberationMono",
     {"-Regular", "-Bold", "-Italic", "-BoldItalic"}},
    {"Liberation Sans", "/usr/share/fonts/truetype/liberation2/LiberationSans",
     {"-Regular", "-Bold", "-Italic", "-BoldItalic"}},
    {"Liberation Serif", "/usr/share/fonts/truetype/liberation2/LiberationSerif",
     {"-Regular", "-Bold", "-Italic", "-BoldItalic"}},
};

}  // namespace

std::string KnownFontFile(std::string_view family, bool bold, bool italic) {
  for (const KnownFamily& k : kFamilies) {
    if (!rtl::SameTextIgnoringAsciiCase(family, k.family)) continue;
    // Bold adds 1 and italic 2, so the order of `styles` must stay: bold italic Liberation Sans
    // takes entry 3, "-BoldItalic".
    std::string file = std::string(k.stem) + k.styles[(bold ? 1 : 0) + (italic ? 2 : 0)] + ".ttf";
    return access(file.c_str(), R_OK) == 0 ? file : std::string();
  }
  return {};
}

bool DirectFontLookup() {
  const char* env = std::getenv("COINFOLD_FONT_LOOKUP");
  // Unset or any other value, even "Fontconfig", keeps the direct lookup; MatchFamily asks once
  // and keeps the answer.
  return !(env && std::strcmp(env, "fontconfig") == 0);
}

}  // namespace gdi
