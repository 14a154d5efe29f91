/*
 * Prepares text and boxes for the windows that paint themselves. Drawing and measuring a caption
 * both go through StripPrefix, so the width reported agrees with what is drawn. BeginSunkenBox
 * leaves the DC coloured and clipped, ready for the caller to draw the contents.
 */
#include "win/control_paint.h"

namespace win::internal {

// The lines are views into TEXT and last only as long as its storage. There is always at least
// one: "a\r\n" gives "a" and "".
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n') continue;
    std::size_t end = (i > start && text[i - 1] == '\r') ? i - 1 : i;
    lines.push_back(text.substr(start, end - start));
    start = i + 1;
  }
  lines.push_back(text.substr(start));
  return lines;
}

HFONT FontOf(HWND hwnd) {
  Window* w = FindAny(hwnd);
  return w ? w->font : 0;
}

// The first marked letter wins and a lone '&' at the very end stays as text: "&Save && E&xit"
// gives "Save & Exit" with underline 0.
PrefixText StripPrefix(std::string_view text) {
  PrefixText out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != '&' && out.underline < 0) out.underline = int(out.text.size());
    }
    out.text += text[i];
  }
  return out;
}

void DrawPrefixed(gdi::DC& dc, int x, int y, std::string_view text, bool no_prefix) {
  if (no_prefix) {
    dc.TextOut(x, y, text);
    return;
  }
  PrefixText p = StripPrefix(text);
  dc.TextOut(x, y, p.text);
  if (p.underline < 0) return;
  std::string_view all = p.text;
  int x0 = x + dc.GetTextExtent(all.substr(0, std::size_t(p.underline))).cx;
  int x1 = x + dc.GetTextExtent(all.substr(0, std::size_t(p.underline) + 1)).cx;
  gdi::TextMetrics tm = dc.GetTextMetrics();
  int uy = y + tm.ascent + 1;
  dc.Line(x0, uy, x1, uy, dc.TextColor());
}

int PrefixedWidth(HFONT font, std::string_view text, bool no_prefix) {
  if (no_prefix) return gdi::GetTextExtent(font, text).cx;
  return gdi::GetTextExtent(font, StripPrefix(text).text).cx;
}

Window* BeginSunkenBox(HWND hwnd, gdi::DC& dc, RECT (*inner)(HWND)) {
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  const bool enabled = !(w->style & WS_DISABLED);
  const COLORREF text = gdi::GetSysColor(enabled ? gdi::COLOR_WINDOWTEXT : gdi::COLOR_GRAYTEXT);
  const COLORREF back = ControlColors(hwnd, dc, text, gdi::GetSysColor(gdi::COLOR_WINDOW));
  // The parent may have destroyed the window while answering, so the earlier pointer cannot be
  // used.
  if (!(w = Find(hwnd))) return nullptr;
  // Set again so a disabled box stays grey whatever text colour the parent chose.
  if (!enabled) dc.SetTextColor(text);
  const RECT client = ClientRectOf(*w);
  dc.FillRect(client, back);
  if (w->style & WS_BORDER) dc.DrawEdge(client, gdi::Edge::Sunken);
  dc.IntersectClip(inner(hwnd));
  dc.SetBkMode(gdi::BkMode::Transparent);
  return w;
}

}  // namespace win::internal
