// TScreen: the screen the application runs on, as the window system's display reports it.
#pragma once

#include "vcl/component.h"

namespace vcl {

class TScreen : public TComponent {
  VCL_CLASS_INFO()

 public:
  using TComponent::TComponent;
  int Width() const;
  int Height() const;
  int PixelsPerInch() const;
};

extern TScreen* Screen;

}  // namespace vcl
