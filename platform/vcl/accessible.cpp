// How controls describe themselves to a screen reader: the label that names a field or a list.
#include "vcl/label.h"

namespace vcl {

namespace {

bool NamedByLabel(win::AccessibleRole role) {
  return role == win::AccessibleRole::Entry || role == win::AccessibleRole::List;
}

}  // namespace

TLabel* FindLabelFor(const TWinControl& control) {
  const TWinControl* parent = control.Parent();
  if (!parent) return nullptr;
  const int top = control.Top(), bottom = control.Top() + control.Height();
  const int left = control.Left(), right = control.Left() + control.Width();
  const int middle = top + control.Height() / 2;
  TLabel* on_left = nullptr;
  TLabel* above = nullptr;
  for (int i = 0; i < parent->ControlCount(); ++i) {
    auto* label = dynamic_cast<TLabel*>(parent->Controls(i));
    if (!label || label == &control) continue;
    if (label->FocusControl() == &control) return label;
    const int l_top = label->Top(), l_bottom = label->Top() + label->Height();
    const int l_left = label->Left(), l_right = label->Left() + label->Width();
    // Left of the control, on the row through the control's middle.
    if (l_right <= left && l_top <= middle && middle < l_bottom &&
        (!on_left || l_right > on_left->Left() + on_left->Width()))
      on_left = label;
    // Over the control (a banner may overlap its top edge), sharing some of its columns.
    if (l_top + label->Height() / 2 < top && l_bottom <= bottom && l_left < right &&
        left < l_right && (!above || l_bottom > above->Top() + above->Height()))
      above = label;
  }
  return on_left ? on_left : above;
}

void TWinControl::GetAccessibleFacts(win::AccessibleFacts& facts) {
  if (!NamedByLabel(facts.role) || !facts.name.empty()) return;
  if (TLabel* label = FindLabelFor(*this)) {
    facts.name = label->Caption();
    const TWinControl& named_by = *label;  // its window, without creating one
    facts.labelled_by = named_by.Handle();
  }
}

}  // namespace vcl
