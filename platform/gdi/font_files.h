// The font files of the families the form descriptions use, found directly where Debian
// installs them (fonts-dejavu-core, fonts-liberation2), without fontconfig.
//
// Fontconfig's start (FcInit parses fonts.conf and its few dozen included files, then maps its
// caches) is about a quarter of the program's start-up, and for these families it answers
// with exactly these files. The price: a person's own fontconfig rules for these six families
// (an alias, a replacement installed elsewhere) are not seen. COINFOLD_FONT_LOOKUP=fontconfig
// asks fontconfig for every family again; any other family, or a file that is not there,
// always goes to fontconfig.
#pragma once

#include <string>
#include <string_view>

namespace gdi {

// The file of FAMILY (matched ignoring case) in the wanted style, when FAMILY is one of the
// known ones and its file exists; "" otherwise.
std::string KnownFontFile(std::string_view family, bool bold, bool italic);

// Whether the direct lookup is to be used: COINFOLD_FONT_LOOKUP is not "fontconfig".
bool DirectFontLookup();

}  // namespace gdi
