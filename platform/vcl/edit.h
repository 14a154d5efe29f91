// TEdit: TCustomEdit with its properties and events published.
#pragma once

#include "vcl/custom_edit.h"

namespace vcl {

class TEdit : public TCustomEdit {
  VCL_CLASS_INFO()

 public:
  using TCustomEdit::TCustomEdit;
};

}  // namespace vcl
