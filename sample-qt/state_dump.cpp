/*
 * Builds a text snapshot by appending NAME=VALUE lines to a single string, reading the form and
 * its controls without changing them. The controls come from fixed lists, not from a search of the
 * form, so a new control shows up only once it is added here, and the order of the statements is
 * the order of the output.
 */
#include "sample-qt/state_dump.h"

#include <cstdio>

#include "qt/engine_text.h"
#include "rtl/color.h"
#include "rtl/escape.h"
#include "sample-qt/Unit1.h"

namespace sample_qt {
namespace {

class DumpWriter {
 public:
  void Line(const std::string& name, const QString& value) {
    out_ += name;
    out_ += '=';
    // Values are single-byte, as in the platform's dump.
    rtl::AppendEscaped(coinfold::qt::ToEngineText(value, '?'), out_);
    out_ += '\n';
  }
  void Line(const std::string& name, long long value) { Line(name, QString::number(value)); }
  // Returns a copy with the closing empty line; the collected text itself stays as it was.
  std::string Finish() { return out_ + '\n'; }

 private:
  std::string out_;
};

std::string Name(const QObject& object) { return object.objectName().toStdString(); }

void DumpField(DumpWriter& w, const coinfold::qt::AmountEdit& field) {
  const std::string name = Name(field);
  w.Line(name + ".Text", field.text());
  w.Line(name + ".Font.Color", QString::fromStdString(rtl::ColorToString(ToTColor(field.textColor()))));
  // The edit window's selection: its start and length, or the caret and 0.
  const bool selected = field.hasSelectedText();
  w.Line(name + ".SelStart", selected ? field.selectionStart() : field.cursorPosition());
  w.Line(name + ".SelLength", selected ? field.selectedText().size() : 0);
  char value[40];
  // 17 significant digits are enough to read the same double back, so 0.1 appears as
  // 0.10000000000000001. The longest result, with sign and a three-digit exponent, is 24
  // characters and fits the buffer.
  std::snprintf(value, sizeof value, "%.17g", field.numericValue());
  w.Line(name + ".NumericValue", QString::fromLatin1(value));
}

}  // namespace

std::string StateDump(const TForm1& form) {
  DumpWriter w;
  w.Line("Form1.Caption", form.windowTitle());
  w.Line("Form1.Left", form.FormLeft());
  w.Line("Form1.Top", form.FormTop());
  w.Line("Form1.Width", TForm1::kWidth);
  w.Line("Form1.Height", TForm1::kHeight);
  const QWidget* active = form.focusWidget();
  // The value is empty when no widget has the focus or when the form itself has it.
  w.Line("ActiveControl", active && active != &form ? active->objectName() : QString());
  for (const QLabel* label : {form.Label1, form.Label2, form.Label3, form.Label4})
    w.Line(Name(*label) + ".Caption", label->text());
  for (const coinfold::qt::AmountEdit* field : {form.Coinfold1, form.Coinfold2, form.Coinfold3})
    DumpField(w, *field);
  for (const QPushButton* button : {form.Button1, form.Button2, form.Button3})
    w.Line(Name(*button) + ".Caption", button->text());
  const int count = form.ListBox1->count();
  w.Line("ListBox1.Items.Count", count);
  for (int i = 0; i < count; ++i)
    w.Line("ListBox1.Items[" + std::to_string(i) + "]", form.ListBox1->item(i)->text());
  return w.Finish();
}

}  // namespace sample_qt
