/*
 * Builds the text of a state dump from the live form and the message boxes recorded so far.
 * RecordMessageBox() adds to one process-wide list, and TakeStateDump() empties it while passing
 * it with the main form to StateDumpText(). That function sends each component through
 * DumpComponent(), which picks the lines by the component's type, and DumpWriter collects and
 * escapes them.
 */
#include "app/state_dump.h"

#include <cstdio>
#include <utility>
#include <variant>

#include "rtl/color.h"
#include "rtl/escape.h"
#include "vcl/application.h"
#include "vcl/button.h"
#include "vcl/custom_edit.h"
#include "vcl/form.h"
#include "vcl/label.h"
#include "vcl/list_box.h"
#include "vcl/published.h"

namespace app {
namespace {

// Built on first use, so recording a box does not depend on the order in which static objects are
// initialized.
std::vector<ShownMessageBox>& ShownBoxes() {
  static std::vector<ShownMessageBox> boxes;
  return boxes;
}

class DumpWriter {
 public:
  // Only the value is escaped; the name is written as it is.
  void Line(const std::string& name, std::string_view value) {
    out_ += name;
    out_ += '=';
    rtl::AppendEscaped(value, out_);
    out_ += '\n';
  }
  void Line(const std::string& name, long long value) { Line(name, std::to_string(value)); }
  // Moves the text out, so it must be the last call on the writer.
  std::string Finish() {
    out_ += '\n';
    return std::move(out_);
  }
  std::string& Raw() { return out_; }

 private:
  std::string out_;
};

// Seventeen significant digits are enough to read back exactly the same double, at the price of
// forms such as 0.10000000000000001 for 0.1. The longest result has 24 characters, so the buffer
// holds it.
std::string DoubleText(double value) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
}

void DumpEdit(DumpWriter& w, const std::string& name, const vcl::TCustomEdit& edit) {
  w.Line(name + ".Text", edit.Text());
  w.Line(name + ".Font.Color", rtl::ColorToString(edit.Font().Color()));
  w.Line(name + ".SelStart", edit.SelStart());
  w.Line(name + ".SelLength", edit.SelLength());
  for (const vcl::TPropInfo* prop : vcl::PublishedProperties(edit)) {
    // Properties that are not floating point or cannot be read are passed over without a line.
    if (prop->kind != vcl::TTypeKind::Float || !prop->get) continue;
    const vcl::PropValue value = prop->get(edit);
    if (const double* d = std::get_if<double>(&value)) w.Line(name + "." + prop->name, DoubleText(*d));
  }
}

void DumpComponent(DumpWriter& w, const vcl::TComponent& component) {
  const std::string& name = component.Name();
  if (name.empty()) return;  // nothing a reader could look it up by
  if (const auto* edit = dynamic_cast<const vcl::TCustomEdit*>(&component)) {
    DumpEdit(w, name, *edit);
  } else if (dynamic_cast<const vcl::TLabel*>(&component) ||
             dynamic_cast<const vcl::TButton*>(&component)) {
    w.Line(name + ".Caption", static_cast<const vcl::TControl&>(component).Caption());
  } else if (const auto* list = dynamic_cast<const vcl::TListBox*>(&component)) {
    // Two items give Items.Count=2, then Items[0] and Items[1]; an empty list gives the count
    // alone.
    const vcl::TStrings& items = list->Items();
    const int count = items.Count();
    w.Line(name + ".Items.Count", count);
    for (int i = 0; i < count; ++i)
      w.Line(name + ".Items[" + std::to_string(i) + "]", items.Get(i));
  }
}

}  // namespace

void RecordMessageBox(const std::string& caption, const std::string& text) {
  ShownBoxes().push_back({caption, text});
}

// Swapping with an empty vector hands the boxes over and clears the list in one step, so a box is
// returned once.
std::vector<ShownMessageBox> TakeShownMessageBoxes() {
  std::vector<ShownMessageBox> boxes;
  boxes.swap(ShownBoxes());
  return boxes;
}

std::string StateDumpText(const vcl::TForm* form, const std::vector<ShownMessageBox>& boxes) {
  DumpWriter w;
  if (form) {
    const std::string& name = form->Name();
    w.Line(name + ".Caption", form->Caption());
    w.Line(name + ".Left", form->Left());
    w.Line(name + ".Top", form->Top());
    w.Line(name + ".Width", form->Width());
    w.Line(name + ".Height", form->Height());
    const vcl::TWinControl* active = form->ActiveControl();
    w.Line("ActiveControl", active ? active->Name() : std::string());
    for (int i = 0; i < form->ComponentCount(); ++i) DumpComponent(w, *form->Components(i));
  } else {
    // The line is written without a form too, so a reader finds it in each dump.
    w.Line("ActiveControl", "");
  }
  for (const ShownMessageBox& box : boxes) {
    // The TAB between caption and text is the separator; TABs inside either are escaped.
    std::string& out = w.Raw();
    out += "MessageBox=";
    rtl::AppendEscaped(box.caption, out);
    out += '\t';
    rtl::AppendEscaped(box.text, out);
    out += '\n';
  }
  return w.Finish();
}

// Takes the recorded boxes even when there is no main form, so they do not turn up again in the
// next dump.
std::string TakeStateDump() {
  const vcl::TForm* form = vcl::Application ? vcl::Application->MainForm() : nullptr;
  return StateDumpText(form, TakeShownMessageBoxes());
}

}  // namespace app
