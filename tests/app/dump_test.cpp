// The state dump's format: order, kinds, escaping, published doubles and message boxes.
#include "app/state_dump.h"
#include "rtl/escape.h"
#include "vcl_test_support.h"

namespace vcltest {
namespace {

// An edit with published doubles, as the amount field publishes NumericValue.
class TMoneyEdit : public vcl::TEdit {
  VCL_CLASS_INFO()

 public:
  using TEdit::TEdit;
  // 0.1 has no exact binary value, so the 17 significant digits expected below,
  // 0.10000000000000001, show that the dump does not round a double to a shorter form.
  double Amount() const { return 0.1; }
  double Rate() const { return -1e300; }
  int Count() const { return 3; }
};

const vcl::TClassInfo& TMoneyEdit::StaticClassInfo() {
  // Count is published between the two doubles, yet the expected dump goes straight from
  // Money.Amount to Money.Rate: an integer property gets no line.
  static const vcl::TClassInfo info = vcl::ClassBuilder<TMoneyEdit, vcl::TEdit>("TMoneyEdit")
                                          .Float("Amount", &TMoneyEdit::Amount, nullptr)
                                          .Integer("Count", &TMoneyEdit::Count, nullptr)
                                          .Float("Rate", &TMoneyEdit::Rate, nullptr)
                                          .Build();
  return info;
}

using DumpTest = VclTest;

// The whole text is compared at once, so a line added, dropped or moved fails the test, as does a
// missing empty line at the end.
TEST_F(DumpTest, FormThenFocusThenComponentsInCreationOrderThenBoxes) {
  TDemoForm* form = ShowDemoForm();
  auto* money = new TMoneyEdit(form);  // created last, so dumped last
  money->SetName("Money");
  money->SetParent(form);
  money->SetText("12");
  auto* unnamed = new vcl::TLabel(form);  // nothing to look it up by: left out
  unnamed->SetParent(form);
  Pump();

  // The first box has a TAB in its caption and a line break in its text, which must come out
  // escaped, while the TAB between caption and text stays raw. The empty box shows that the
  // separator is written even with nothing around it.
  const std::string dump = app::StateDumpText(form, {{"Cap\ttion", "Line 1\nLine 2"}, {"", ""}});
  EXPECT_EQ(dump,
            "DemoForm.Caption=Demo\n"
            "DemoForm.Left=10\n"
            "DemoForm.Top=20\n"
            "DemoForm.Width=400\n"
            "DemoForm.Height=300\n"
            "ActiveControl=Edit2\n"
            "Label1.Caption=Name:\n"
            "Edit1.Text=one\n"
            "Edit1.Font.Color=clWindowText\n"
            "Edit1.SelStart=0\n"
            "Edit1.SelLength=0\n"
            "Edit2.Text=two\n"
            "Edit2.Font.Color=clWindowText\n"
            "Edit2.SelStart=0\n"
            "Edit2.SelLength=3\n"
            "Edit3.Text=\n"
            "Edit3.Font.Color=clRed\n"
            "Edit3.SelStart=0\n"
            "Edit3.SelLength=0\n"
            "OkButton.Caption=OK\n"
            "CancelButton.Caption=Cancel\n"
            "ListBox1.Items.Count=2\n"
            "ListBox1.Items[0]=a\n"
            "ListBox1.Items[1]=b\n"
            "Money.Text=12\n"
            "Money.Font.Color=clWindowText\n"
            "Money.SelStart=0\n"
            "Money.SelLength=0\n"
            "Money.Amount=0.10000000000000001\n"
            "Money.Rate=-1.0000000000000001e+300\n"
            "MessageBox=Cap\\ttion\tLine 1\\nLine 2\n"
            "MessageBox=\t\n"
            "\n");
}

TEST_F(DumpTest, ValuesKeepTheirBlanksAndEscapeControlBytes) {
  TDemoForm* form = ShowDemoForm();
  // Covers each kind of byte: blanks at both ends stay, the backslash is doubled, TAB gets its
  // short form, 0x01 and 0x7F become hex, and 0xE9 passes through unchanged.
  form->Edit1->SetText("  a\\b\t\x01\x7F\xE9 ");
  form->ListBox1->Items().Clear();
  form->ListBox1->Items().Add("");
  form->ListBox1->Items().Add("x\r\ny");
  form->Label1->SetCaption(" ");
  form->SetActiveControl(nullptr);
  const std::string dump = app::StateDumpText(form, {});
  // The searched text begins and ends with a line break, so it matches only a complete line and a
  // lost trailing blank would be noticed.
  EXPECT_NE(dump.find("\nEdit1.Text=  a\\\\b\\t\\x01\\x7F\xE9 \n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("\nLabel1.Caption= \n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("\nListBox1.Items.Count=2\nListBox1.Items[0]=\nListBox1.Items[1]=x\\r\\ny\n"),
            std::string::npos)
      << dump;
  EXPECT_NE(dump.find("\nActiveControl=\n"), std::string::npos) << dump;
}

TEST_F(DumpTest, BoxesRecordedSinceTheLastDump) {
  // Empties the record first, so that boxes left from earlier cannot appear in the first dump.
  app::TakeShownMessageBoxes();
  app::RecordMessageBox("A", "one");
  app::RecordMessageBox("B", "two");
  EXPECT_EQ(app::TakeStateDump(), "ActiveControl=\nMessageBox=A\tone\nMessageBox=B\ttwo\n\n")
      << "no main form: no form lines";
  // Taking a dump also uses up the recorded boxes, so the second one has none.
  EXPECT_EQ(app::TakeStateDump(), "ActiveControl=\n\n");
}

TEST(Escape, RoundTripsEveryByte) {
  std::string all;
  // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would not
  // end.
  for (int b = 0; b < 256; ++b) all += char(b);
  const std::string escaped = rtl::EscapeText(all);
  for (const char c : escaped) {
    // Where char is signed, bytes from 0x80 up are negative and would fail the comparison with
    // 0x20 without this cast.
    const auto u = static_cast<unsigned char>(c);
    EXPECT_TRUE(u >= 0x20 && u != 0x7F) << "byte " << int(u) << " left in the escaped text";
  }
  std::string back, error;
  ASSERT_TRUE(rtl::UnescapeText(escaped, back, error)) << error;
  EXPECT_EQ(back, all);
  // Pins the exact spelling, which the round trip alone would not: hex digits are upper case, and
  // ~ (0x7E), just below 0x7F, stays as it is.
  EXPECT_EQ(rtl::EscapeText("\\\t\n\r\x1F\x7F~"), "\\\\\\t\\n\\r\\x1F\\x7F~");
  EXPECT_TRUE(rtl::UnescapeText("\\x4a\\x4A", back, error));
  EXPECT_EQ(back, "JJ");
  // In turn: nothing after the backslash, no hex digit, only one, a character that is not hex, and
  // an unknown letter.
  for (const char* bad : {"\\", "\\x", "\\x4", "\\xg0", "\\a"})
    EXPECT_FALSE(rtl::UnescapeText(bad, back, error)) << bad;
}

}  // namespace
}  // namespace vcltest
