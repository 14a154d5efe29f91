// The cell canvas: what the terminal shows of a surface painted through the cell backend.
#include <gtest/gtest.h>

#include <string>

#include "gdi/cell_backend.h"
#include "gdi/cell_canvas.h"
#include "gdi/gdi.h"
#include "gdi/palette.h"

namespace {

constexpr gdi::COLORREF kGrey = gdi::RGB(192, 192, 192), kWhite = gdi::RGB(255, 255, 255),
                        kNavy = gdi::RGB(0, 0, 128), kBlue = gdi::RGB(0, 0, 255),
                        kRed = gdi::RGB(255, 0, 0);

// A form-sized surface drawn through the cell backend, with cells of the form font's size.
class CellCanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gdi::InstallCellBackend();
    surface_.Resize(600, 340);
    gdi::CanvasFor(surface_).SetCellSize(gdi::CellSizeOf(form_font_));
    Dc().FillRect({0, 0, 600, 340}, kGrey);
  }
  void TearDown() override {
    gdi::ForgetCanvas(surface_);
    gdi::UninstallCellBackend();
  }
  gdi::DC Dc() { return gdi::DC(surface_, {0, 0}, {0, 0, surface_.width, surface_.height}); }
  gdi::CellGrid Compose(const gdi::Rect* caret = nullptr) {
    return gdi::CanvasFor(surface_).Compose(surface_, caret);
  }
  static std::string Row(const gdi::CellGrid& g, int row, int from, int to) {
    std::string s;
    for (int c = from; c < to; ++c) s += char(g.At(c, row).ch);
    return s;
  }
  // An amount field as the edit window paints it: white, sunken, text right-aligned.
  int PaintField(const std::string& text, gdi::COLORREF color) {
    gdi::DC dc = Dc();
    dc.FillRect(kField, kWhite);
    dc.DrawEdge(kField, gdi::Edge::Sunken);
    dc.IntersectClip(kFieldText);
    dc.SelectFont(field_font_);
    dc.SetTextColor(color);
    dc.SetBkMode(gdi::BkMode::Transparent);
    const int x = kFieldText.right - dc.GetTextExtent(text).cx;
    dc.TextOut(x, kFieldText.top, text);
    return x;
  }

  static constexpr gdi::Rect kField{125, 23, 310, 53}, kFieldText{128, 26, 305, 50};
  gdi::Surface surface_;
  gdi::HFONT form_font_ = gdi::CreateFont(gdi::FontSpec{"System", -18});
  gdi::HFONT field_font_ = gdi::CreateFont(gdi::FontSpec{"System", -17});
};

TEST_F(CellCanvasTest, CellsAreTheFormFontsAverageCharacterByItsTextHeight) {
  const gdi::Size cell = gdi::CanvasFor(surface_).CellSize();
  EXPECT_EQ(cell.cy, 20);  // the form's text height
  EXPECT_EQ(cell.cx, gdi::GetTextMetrics(form_font_).ave_char_width);
  const gdi::CellGrid g = Compose();
  EXPECT_EQ(g.cols, (600 + cell.cx / 2) / cell.cx);
  EXPECT_EQ(g.rows, 17);
}

TEST_F(CellCanvasTest, FieldTextKeepsItsRightEdgeInsideTheBrackets) {
  PaintField("(578.32)", kRed);
  const gdi::CellGrid g = Compose();
  // The frame's sides: brackets at the cells holding them; the text ends in the last whole
  // cell before the right side.
  EXPECT_EQ(Row(g, 1, 12, 31), "[         (578.32)]");
  EXPECT_EQ(g.At(29, 1).fg, kRed);
  EXPECT_EQ(g.At(29, 1).bg, kWhite);
  EXPECT_EQ(g.At(20, 1).bg, kWhite);
  EXPECT_EQ(g.At(5, 1).bg, kGrey);  // the form around it
  // A field 30 pixels high takes one row: the row below shows the form.
  EXPECT_EQ(Row(g, 2, 12, 31), "                   ");
  EXPECT_EQ(g.At(20, 2).bg, kGrey);
}

TEST_F(CellCanvasTest, SelectionDrawnOverTheTextStaysOnTheSameCells) {
  const int x = PaintField("1,548.65", 0);
  const gdi::CellGrid before = Compose();
  gdi::DC dc = Dc();
  dc.IntersectClip(kFieldText);
  dc.SelectFont(field_font_);
  const int xa = x + dc.GetTextExtent("1,548").cx, xb = x + dc.GetTextExtent("1,548.65").cx;
  dc.FillRect({xa, kFieldText.top, xb, kFieldText.top + 19}, kNavy);
  dc.SetTextColor(kWhite);
  dc.SetBkMode(gdi::BkMode::Transparent);
  dc.TextOut(xa, kFieldText.top, ".65");
  const gdi::CellGrid after = Compose();
  EXPECT_EQ(Row(after, 1, 12, 31), Row(before, 1, 12, 31));
  EXPECT_EQ(Row(after, 1, 22, 30), "1,548.65");
  for (int c = 27; c < 30; ++c) {
    EXPECT_EQ(after.At(c, 1).bg, kNavy) << c;
    EXPECT_EQ(after.At(c, 1).fg, kWhite) << c;
  }
  EXPECT_EQ(after.At(26, 1).bg, kWhite);
}

TEST_F(CellCanvasTest, CaretStandsBeforeTheCharacterItPrecedes) {
  const int x = PaintField("1,548.65", 0);
  const int end = x + gdi::GetTextExtent(field_font_, "1,548.65").cx;
  const int mid = x + gdi::GetTextExtent(field_font_, "1,5").cx;
  gdi::CellCanvas& canvas = gdi::CanvasFor(surface_);
  EXPECT_EQ(canvas.CaretCell({end, 26, end + 1, 45}).x, 30);
  EXPECT_EQ(canvas.CaretCell({mid, 26, mid + 1, 45}).x, 25);
  EXPECT_EQ(canvas.CaretCell({x, 26, x + 1, 45}).x, 22);
  EXPECT_EQ(canvas.CaretCell({x, 26, x + 1, 45}).y, 1);
}

TEST_F(CellCanvasTest, FocusRectangleReversesTheButtonsCaptionButNotTheCaret) {
  gdi::DC dc = Dc();
  const gdi::Rect button{341, 21, 569, 49};
  dc.FillRect(button, kGrey);
  dc.FrameRect(button, 0);
  dc.DrawEdge({342, 22, 568, 48}, gdi::Edge::Raised);
  dc.SelectFont(form_font_);
  dc.SetBkMode(gdi::BkMode::Transparent);
  gdi::Rect r = button;
  dc.DrawText("Show Properties", r, gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
  const gdi::CellGrid plain = Compose();
  EXPECT_EQ(Row(plain, 1, 34, 57), "[   Show Properties   ]");
  EXPECT_FALSE(plain.At(45, 1).reverse);

  dc.DrawFocusRect({370, 24, 540, 46});
  const gdi::Rect caret{100, 80, 102, 99};  // an inverted caret elsewhere: not a mark
  dc.InvertRect(caret);
  const gdi::CellGrid focused = Compose(&caret);
  for (int c = 38; c < 53; ++c) EXPECT_TRUE(focused.At(c, 1).reverse) << c;
  EXPECT_FALSE(focused.At(35, 1).reverse);
  EXPECT_FALSE(focused.At(45, 2).reverse);
  EXPECT_FALSE(focused.At(10, 4).reverse);
  // Drawing it again takes it away, as on the pixels.
  dc.DrawFocusRect({370, 24, 540, 46});
  EXPECT_FALSE(Compose(&caret).At(45, 1).reverse);
}

TEST_F(CellCanvasTest, ListItemHalfUnderTheBannerStaysReadable) {
  gdi::DC dc = Dc();
  const gdi::HFONT mono = gdi::CreateFont(gdi::FontSpec{"Courier New", -17, true});
  dc.FillRect({33, 168, 569, 321}, kWhite);
  dc.DrawEdge({33, 168, 569, 321}, gdi::Edge::Sunken);
  dc.SelectFont(mono);
  dc.SetBkMode(gdi::BkMode::Transparent);
  dc.TextOut(37, 170, "   Format                 #,##0.00;(#,##0.00)");
  dc.TextOut(37, 190, "   Text                   1,548.65");
  // The banner lies over the list box's top, and is painted after it.
  dc.FillRect({33, 144, 569, 178}, kBlue);
  dc.SetTextColor(kWhite);
  gdi::Rect banner{33, 144, 569, 178};
  dc.DrawText("Amount - Coinfold1", banner, gdi::DT_CENTER);
  const gdi::CellGrid g = Compose();
  const std::string banner_row = Row(g, 7, 0, g.cols);
  EXPECT_NE(banner_row.find("Amount - Coinfold1"), std::string::npos) << banner_row;
  EXPECT_EQ(g.At(10, 7).bg, kBlue);
  const std::string first = Row(g, 8, 0, g.cols), second = Row(g, 9, 0, g.cols);
  EXPECT_NE(first.find("   Format                 #,##0.00;(#,##0.00)"), std::string::npos)
      << first;
  EXPECT_NE(second.find("   Text                   1,548.65"), std::string::npos) << second;
  // The list box's long sides are line characters.
  EXPECT_TRUE(g.At(3, 12).vline);
}

TEST_F(CellCanvasTest, FillOverTextClearsOnlyTheCharactersItCovers) {
  const int x = PaintField("1,548.65", 0);
  gdi::DC dc = Dc();
  const int xb = x + gdi::GetTextExtent(field_font_, "1,5").cx;
  dc.FillRect({x - 2, 26, xb, 45}, kWhite);  // paints over "1,5"
  const gdi::CellGrid g = Compose();
  EXPECT_EQ(Row(g, 1, 22, 30), "   48.65");
}

// A text wider than its field (the edit window scrolled to its caret) stays inside the field's
// cells and keeps the edge that is in view next to its bracket; painting the field again later
// brings back none of the characters its clip cut off.
TEST_F(CellCanvasTest, TextWiderThanItsFieldStaysInsideItsCells) {
  const std::string digits = "1234567890123456789012";
  const int width = gdi::GetTextExtent(field_font_, digits).cx;
  gdi::DC label = Dc();
  label.SelectFont(form_font_);
  label.SetBkMode(gdi::BkMode::Transparent);
  label.TextOut(40, 26, "Amount");
  const std::string label_cells = Row(Compose(), 1, 0, 12);
  struct Case {
    const char* name;
    int x;                 // where the text starts: scrolled to its end, or to its start
    const char* expected;  // the field's row from the left bracket to the right one
  };
  const Case cases[] = {
      {"caret at the end", kFieldText.right - 1 - width, "[67890123456789012]"},
      {"caret at the start", kFieldText.left, "[12345678901234567]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gdi::DC dc = Dc();
    dc.FillRect(kField, kWhite);
    dc.DrawEdge(kField, gdi::Edge::Sunken);
    dc.IntersectClip(kFieldText);
    dc.SelectFont(field_font_);
    dc.SetBkMode(gdi::BkMode::Transparent);
    dc.TextOut(c.x, kFieldText.top, digits);
    // The edit window paints its background again for every change.
    Dc().FillRect({kFieldText.left, kFieldText.top, kFieldText.left + 4, kFieldText.bottom},
                  kWhite);
    const gdi::CellGrid g = Compose();
    EXPECT_EQ(Row(g, 1, 0, 12), label_cells);
    EXPECT_EQ(Row(g, 1, 12, 31), c.expected);
    EXPECT_EQ(Row(g, 1, 31, 40), "         ");
  }
  // A text that nearly fills the field keeps its last character beside the right bracket.
  PaintField("12345678901234", 0);
  EXPECT_EQ(Row(Compose(), 1, 12, 31), "[   12345678901234]");
  // The field as it is painted once the focus has left: the short text alone.
  PaintField("1.23", 0);
  EXPECT_EQ(Row(Compose(), 1, 0, 40), label_cells + "[             1.23]         ");
}

TEST_F(CellCanvasTest, CaretOfAScrolledFieldStandsInsideIt) {
  const std::string digits = "1234567890123456789012345678901234567890";
  const int width = gdi::GetTextExtent(field_font_, digits).cx;
  gdi::DC dc = Dc();
  dc.IntersectClip(kFieldText);
  dc.SelectFont(field_font_);
  const int x = kFieldText.right - 1 - width;
  dc.TextOut(x, kFieldText.top, digits);
  gdi::CellCanvas& canvas = gdi::CanvasFor(surface_);
  const gdi::CellGrid g = Compose();
  const int end = x + width;
  EXPECT_EQ(canvas.CaretCell({end, 26, end + 1, 45}).x, 30);  // after the last: the bracket
  // A caret before the first character in view stands on that character's cell.
  std::size_t k = 0;
  while (x + gdi::GetTextExtent(field_font_, digits.substr(0, k)).cx < kFieldText.left) ++k;
  const int at = x + gdi::GetTextExtent(field_font_, digits.substr(0, k)).cx;
  const int col = canvas.CaretCell({at, 26, at + 1, 45}).x;
  EXPECT_GE(col, 13);
  EXPECT_LE(col, 29);
  EXPECT_EQ(g.At(col, 1).ch, digits[k]);
}

// A list item as high as a cell that starts half-way down one: its highlight and focus mark go
// to the row its text shows in, not to the one below.
TEST_F(CellCanvasTest, SelectedListItemAndItsFocusMarkShareTheTextsRow) {
  gdi::DC dc = Dc();
  const gdi::HFONT mono = gdi::CreateFont(gdi::FontSpec{"Courier New", -17, true});
  dc.FillRect({33, 168, 569, 321}, kWhite);
  dc.SelectFont(mono);
  dc.SetBkMode(gdi::BkMode::Transparent);
  const char* items[] = {"   ColorNegative", "   ColorPositive", "   Format", "   NumericValue"};
  const int h = gdi::GetTextMetrics(mono).height;
  for (int i = 0; i < 4; ++i) {
    const gdi::Rect row{35, 170 + 20 * i, 567, 190 + 20 * i};
    gdi::DC item = dc;
    if (i == 2) {
      item.FillRect(row, kNavy);
      item.SetTextColor(kWhite);
    }
    item.TextOut(37, row.top + (20 - h) / 2, items[i]);
    if (i == 2) dc.DrawFocusRect(row);
  }
  const gdi::CellGrid g = Compose();
  int format_row = -1;
  for (int r = 0; r < g.rows; ++r)
    if (Row(g, r, 0, g.cols).find("Format") != std::string::npos) format_row = r;
  ASSERT_GE(format_row, 0);
  EXPECT_TRUE(g.At(20, format_row).reverse);
  EXPECT_EQ(g.At(20, format_row).bg, kNavy);
  EXPECT_NE(Row(g, format_row + 1, 0, g.cols).find("NumericValue"), std::string::npos);
  EXPECT_FALSE(g.At(20, format_row + 1).reverse);
  EXPECT_EQ(g.At(30, format_row + 1).bg, kWhite);
}

}  // namespace
