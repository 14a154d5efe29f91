// TFont: the font of a control (face name, height, colour, style), signalling its changes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "gdi/gdi.h"
#include "vcl/object.h"
#include "vcl/types.h"

namespace vcl {

using TFontStyles = std::uint8_t;  // a set of the flags below
inline constexpr TFontStyles fsBold = 0x01, fsItalic = 0x02, fsUnderline = 0x04, fsStrikeOut = 0x08;

class TFont : public TPersistent {
  VCL_CLASS_INFO()

 public:
  inline static const char* const kDefaultName = "System";
  static constexpr int kDefaultHeight = -16;

  TFont() = default;
  TFont(const TFont&) = delete;
  TFont& operator=(const TFont&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(const std::string& name);
  // Negative: the character height in pixels without internal leading.
  int Height() const { return height_; }
  void SetHeight(int height);
  TColor Color() const { return color_; }
  // Signals a change only when COLOR differs from the current colour.
  void SetColor(TColor color);
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles style);

  // Copies every attribute of SOURCE; signals one change when any of them differed.
  void Assign(const TFont& source);
  bool SameAs(const TFont& other) const;

  // The window system's font for this face, height and style (created once per distinct font).
  gdi::HFONT Handle() const;
  // The height of the text "0" in this font, in pixels.
  int TextHeight() const;

  // Called after every change (the owner control repaints and stops following its parent's
  // font).
  std::function<void(TFont& font)> OnChange;

 private:
  std::string name_ = kDefaultName;
  int height_ = kDefaultHeight;
  TColor color_ = clWindowText;
  TFontStyles style_ = 0;

  void Changed();
};

}  // namespace vcl
