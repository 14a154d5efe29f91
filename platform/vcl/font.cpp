/*
 * Holds the attributes of a font and turns them into a window system font on request. The setters
 * and Assign compare first and call Changed only when something differs, so setting the same value
 * again does not set off the owner's OnChange work.
 */
#include "vcl/font.h"

#include "vcl/class_builder.h"

namespace vcl {

const TClassInfo& TFont::StaticClassInfo() {
  static const TClassInfo info =
      ClassBuilder<TFont, TPersistent>("TFont")
          .Color("Color", &TFont::Color, &TFont::SetColor, clWindowText)
          .Integer("Height", &TFont::Height, &TFont::SetHeight)
          .String("Name", &TFont::Name, &TFont::SetName)
          .Set("Style", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}, &TFont::Style,
               &TFont::SetStyle, 0)
          .Build();
  return info;
}

void TFont::SetName(const std::string& name) {
  if (name == name_) return;
  name_ = name;
  Changed();
}

void TFont::SetHeight(int height) {
  if (height == height_) return;
  height_ = height;
  Changed();
}

void TFont::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  Changed();
}

void TFont::SetStyle(TFontStyles style) {
  // Unknown bits are dropped before the comparison: 0x11 is stored as 0x01, and setting 0x11 again
  // signals nothing.
  style &= fsBold | fsItalic | fsUnderline | fsStrikeOut;
  if (style == style_) return;
  style_ = style;
  Changed();
}

void TFont::Assign(const TFont& source) {
  // Assigning a font to itself also ends here.
  if (SameAs(source)) return;
  name_ = source.name_;
  height_ = source.height_;
  color_ = source.color_;
  style_ = source.style_;
  // Signalled after all four attributes are copied, so a handler never sees a half-copied font.
  Changed();
}

bool TFont::SameAs(const TFont& other) const {
  return name_ == other.name_ && height_ == other.height_ && color_ == other.color_ &&
         style_ == other.style_;
}

gdi::HFONT TFont::Handle() const {
  // The colour is not part of the specification, so fonts that differ only in colour ask for the
  // same system font.
  gdi::FontSpec font_spec;
  font_spec.face = name_;
  font_spec.height = height_;
  font_spec.bold = style_ & fsBold;
  font_spec.italic = style_ & fsItalic;
  font_spec.underline = style_ & fsUnderline;
  font_spec.strike_out = style_ & fsStrikeOut;
  return gdi::CreateFont(font_spec);
}

int TFont::TextHeight() const {
  return gdi::GetTextMetrics(Handle()).height;
}

void TFont::Changed() {
  if (OnChange) OnChange(*this);
}

}  // namespace vcl
