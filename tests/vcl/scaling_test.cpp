// The form's scaling rule: the font follows the screen's pixels per inch, and a text height
// other than the recorded one scales every control.
#include "vcl_test_support.h"

namespace vcltest {
namespace {

using namespace vcl;

class ScalingTest : public VclTest {};

int TextHeightOf(const char* face, int height, bool bold = false) {
  gdi::FontSpec font_spec;
  font_spec.face = face;
  font_spec.height = height;
  font_spec.bold = bold;
  return gdi::GetTextMetrics(gdi::CreateFont(font_spec)).height;
}

TEST_F(ScalingTest, AtTheRecordedPixelsPerInchNothingMoves) {
  ASSERT_EQ(TextHeightOf("System", -18), 20);  // what the demo description records
  TDemoForm* form = CreateDemoForm();
  EXPECT_EQ(form->Font().Height(), -18);
  EXPECT_EQ(form->TextHeight(), 20);
  EXPECT_EQ(form->Edit1->Left(), 100);
  EXPECT_EQ(form->Edit1->Width(), 120);
  EXPECT_EQ(form->Edit3->Font().Height(), -12);
}

struct Case {
  int ppi;
  int form_font_height;  // -18 * ppi / 120, rounded
};

class ScalingAtPpi : public ScalingTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ScalingAtPpi, FontFollowsTheScreenAndControlsFollowTheTextHeight) {
  StartScreen(GetParam().ppi);
  TDemoForm* form = CreateDemoForm();
  EXPECT_EQ(form->Font().Height(), GetParam().form_font_height);
  EXPECT_EQ(form->PixelsPerInch(), GetParam().ppi);
  const int measured = TextHeightOf("System", GetParam().form_font_height);
  ASSERT_NE(measured, 20);
  EXPECT_EQ(form->TextHeight(), measured);
  // Controls: position, size and their own fonts by measured / 20, rounded to nearest.
  auto scaled = [&](int v) { return (v * measured + (v >= 0 ? 10 : -10)) / 20; };
  EXPECT_EQ(form->Edit1->Left(), scaled(100));
  EXPECT_EQ(form->Edit1->Top(), scaled(8));
  EXPECT_EQ(form->Edit1->Width(), scaled(120));
  EXPECT_EQ(form->Edit1->Height(), scaled(24));
  EXPECT_EQ(form->ListBox1->Top(), scaled(110));
  // A standard list's rows are as high as its font, whatever ItemHeight the form recorded.
  form->ListBox1->HandleNeeded();
  EXPECT_EQ(form->ListBox1->ItemHeight(), measured);
  EXPECT_EQ(form->Edit3->Font().Height(), scaled(-12));
  // Controls on the form's font take the rescaled font as it is, without scaling it again.
  EXPECT_TRUE(form->Label1->ParentFont());
  EXPECT_EQ(form->Label1->Font().Height(), GetParam().form_font_height);
  // The form keeps its recorded place and size.
  EXPECT_EQ(form->Left(), 10);
  EXPECT_EQ(form->Top(), 20);
  EXPECT_EQ(form->Width(), 400);
  EXPECT_EQ(form->Height(), 300);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScalingAtPpi, ::testing::Values(Case{96, -14}, Case{144, -22}),
                         [](const auto& param_info) {
                           return "ppi" + std::to_string(param_info.param.ppi);
                         });

TEST(MulDivTest, RoundsHalfAwayFromZero) {
  EXPECT_EQ(MulDiv(-18, 96, 120), -14);   // -14.4
  EXPECT_EQ(MulDiv(-18, 144, 120), -22);  // -21.6
  EXPECT_EQ(MulDiv(5, 1, 2), 3);
  EXPECT_EQ(MulDiv(-5, 1, 2), -3);
  EXPECT_EQ(MulDiv(7, 3, -2), -11);
  EXPECT_EQ(MulDiv(1, 1, 0), -1);
  EXPECT_EQ(MulDiv(2000000000, 3, 3), 2000000000);  // no overflow in the product
}

}  // namespace
}  // namespace vcltest
