// The families found without fontconfig give exactly the files fontconfig gives for them
// (same weight and slant request as the font code makes), so pictures cannot change.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <string>

#include "gdi/font_files.h"

namespace {

std::string FontconfigFile(FcConfig* config, const char* family, bool bold, bool italic) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  std::string out;
  FcChar8* file = nullptr;
  if (found && FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch)
    out = reinterpret_cast<const char*>(file);
  if (found) FcPatternDestroy(found);
  return out;
}

TEST(FontFilesTest, KnownFamiliesAreTheFilesFontconfigChooses) {
  // The system's configuration, as the program would load it, released again at the end.
  FcConfig* config = FcInitLoadConfigAndFonts();
  ASSERT_NE(config, nullptr);
  const char* families[] = {"DejaVu Sans",     "DejaVu Sans Mono", "DejaVu Serif",
                            "Liberation Mono", "Liberation Sans",  "Liberation Serif"};
  int found = 0;
  for (const char* family : families)
    for (int style = 0; style < 4; ++style) {
      const bool bold = style & 1, italic = style & 2;
      const std::string direct = gdi::KnownFontFile(family, bold, italic);
      if (direct.empty()) continue;  // not installed here: fontconfig is asked instead
      ++found;
      EXPECT_EQ(direct, FontconfigFile(config, family, bold, italic)) << family << " " << style;
    }
  EXPECT_GE(found, 8) << "the DejaVu and Liberation packages are part of the set-up";
  EXPECT_EQ(gdi::KnownFontFile("dejavu sans", true, false),
            gdi::KnownFontFile("DejaVu Sans", true, false));
  EXPECT_EQ(gdi::KnownFontFile("Tahoma", false, false), "") << "others go to fontconfig";
  FcConfigDestroy(config);
}

}  // namespace
