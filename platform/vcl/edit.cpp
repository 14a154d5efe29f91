/*
 * Builds the class information of TEdit, which adds no behaviour to TCustomEdit and only
 * republishes inherited properties and events by name. Some, such as MaxLength and OnChange, are
 * registered by TCustomEdit itself, and the others, such as Color, come from outside it.
 */
#include "vcl/edit.h"

#include "vcl/class_builder.h"

namespace vcl {

const TClassInfo& TEdit::StaticClassInfo() {
  // Built on the first call and reused by later ones.
  static const TClassInfo info =
      ClassBuilder<TEdit, TCustomEdit>("TEdit")
          .Republish({"AutoSelect",     "AutoSize",   "BorderStyle", "Color",       "Ctl3D",
                      "DragCursor",     "DragMode",   "Enabled",     "Font",        "HideSelection",
                      "MaxLength",      "OEMConvert", "ParentColor", "ParentCtl3D", "ParentFont",
                      "ParentShowHint", "ReadOnly",   "ShowHint",    "TabOrder",    "Text",
                      "Visible",        "OnChange",   "OnClick",     "OnDblClick",  "OnDragDrop",
                      "OnDragOver",     "OnEndDrag",  "OnEnter",     "OnExit",      "OnKeyDown",
                      "OnKeyPress",     "OnKeyUp",    "OnMouseDown", "OnMouseMove", "OnMouseUp"})
          .Build();
  return info;
}

}  // namespace vcl
