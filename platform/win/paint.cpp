// Invalid regions, WM_PAINT, device contexts over the top-level surfaces, presenting the
// changed parts to the display, and the caret.
//
// Siblings do not clip each other: a parent paints first, then its children from the last
// created to the first, so the first-created child lies on top, as in the window system's
// z-order of child windows. Whatever a window paints over is invalidated with it, so the
// pixels always come out as if each window were clipped.
#include <algorithm>

#include "win/internal.h"

namespace win {
namespace internal {

namespace {

// Carries changes from windows to the display in stages. Invalidation records a rectangle on a
// window and its visible children; UpdateAllWindows then sends WM_PAINT down each tree, device
// contexts draw into the surface of the top-level window and mark their clip as dirty, and the
// dirty parts are presented last. The caret is inverted pixels in that same surface, so it is
// taken out before a context is made and put back once the trees are painted. Window procedures
// run in between and may destroy windows, so PaintTree looks its handle up again after sending.
RECT Offset(const RECT& r, int dx, int dy) {
  return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

RECT SurfaceBounds(const Window& top) {
  return {0, 0, top.surface.width, top.surface.height};
}

// Earlier siblings (above W) and their ancestors' earlier siblings overlapping R (W's client
// coordinates) get the overlap invalidated too, since W's painting goes over them.
void InvalidateAbove(Window& w, const RECT& r) {
  Window* cur = &w;
  RECT in_cur = r;
  while (cur->parent) {
    Window* p = Find(cur->parent);
    if (!p) return;
    RECT in_p = Offset(in_cur, cur->rect.left, cur->rect.top);
    for (HWND sib : p->children) {
      // Children are listed with the topmost first, so only those before the current window lie
      // above it.
      if (sib == cur->hwnd) break;
      Window* sw = Find(sib);
      if (!sw || !(sw->style & WS_VISIBLE)) continue;
      RECT ov = gdi::Intersect(in_p, sw->rect);
      if (!ov.IsEmpty()) InvalidateSubtree(*sw, Offset(ov, -sw->rect.left, -sw->rect.top), true);
    }
    // One level up, the parent takes the place of the window and the rectangle is in its parent's
    // coordinates: a point at 5,5 in a child at 20,10 becomes 25,15.
    cur = p;
    in_cur = in_p;
  }
}

void PaintTree(HWND hwnd) {
  Pin pin(hwnd);
  Window* w = Find(hwnd);
  if (!w || !(w->style & WS_VISIBLE)) return;
  if (!w->invalid.IsEmpty()) {
    SendMessage(hwnd, WM_PAINT, 0, 0);
    if ((w = Find(hwnd)) == nullptr) return;
    w->invalid = {};  // a procedure that did not paint still leaves the window valid
    w->erase = false;
  }
  // Walks a copy, since a child's procedure may create or destroy siblings. A handle that has died
  // meanwhile is skipped by the check at the top of PaintTree.
  std::vector<HWND> children = w->children;
  for (auto it = children.rbegin(); it != children.rend(); ++it) PaintTree(*it);
}

void PlaceCaret() {
  State& s = S();
  Caret& c = s.caret;
  if (c.drawn || c.hide_count > 0) return;
  Window* w = Find(c.hwnd);
  if (!w || !VisibleChain(*w)) return;
  Window* top = TopOf(w);
  RECT r{c.x, c.y, c.x + c.width, c.y + c.height};
  r = gdi::Intersect(r, VisibleClient(*w));
  if (r.IsEmpty()) return;
  POINT o = ClientOriginInTop(*w);
  RECT sr = gdi::Intersect(Offset(r, o.x, o.y), SurfaceBounds(*top));
  if (sr.IsEmpty()) return;
  gdi::DC dc(top->surface, {0, 0}, SurfaceBounds(*top));
  // Inverting the same pixels twice restores them, so no background is saved. RemoveCaret relies
  // on the exact rectangle recorded below.
  dc.InvertRect(sr);
  c.drawn = true;
  c.drawn_top = top->hwnd;
  c.drawn_rect = sr;
  MarkDirty(*top, sr);
}

gdi::DC* MakeDC(Window& w, const RECT& client_clip) {
  State& s = S();
  Window* top = TopOf(&w);
  // The caret must go before anything is drawn: inverting it out after new pixels have covered it
  // would leave a mark.
  RemoveCaret();
  POINT o = ClientOriginInTop(w);
  RECT clip = gdi::Intersect(client_clip, VisibleClient(w));
  // A hidden window still gets a context, but with an empty clip, so drawing through it has no
  // effect.
  if (!VisibleChain(w)) clip = {};
  RECT sclip = gdi::Intersect(Offset(clip, o.x, o.y), SurfaceBounds(*top));
  s.dcs.push_back(std::make_unique<gdi::DC>(top->surface, o, sclip));
  gdi::DC* dc = s.dcs.back().get();
  dc->SelectFont(w.font);
  // Drawing itself is not tracked, so the whole clip counts as changed from the start.
  MarkDirty(*top, sclip);
  return dc;
}

void FreeDC(HDC dc) {
  auto& dcs = S().dcs;
  auto it = std::find_if(dcs.begin(), dcs.end(), [dc](const auto& p) { return p.get() == dc; });
  if (it != dcs.end()) dcs.erase(it);
}

}  // namespace

void InvalidateSubtree(Window& w, const RECT& client_rect, bool erase) {
  if (!VisibleChain(w)) return;
  RECT r = gdi::Intersect(client_rect, ClientRectOf(w));
  if (r.IsEmpty()) return;
  // The invalid part is a single rectangle, so two small changes in opposite corners make
  // everything between them invalid too.
  w.invalid = gdi::Union(w.invalid, r);
  w.erase = w.erase || erase;
  for (HWND c : w.children) {
    Window* cw = Find(c);
    if (cw && (cw->style & WS_VISIBLE))
      InvalidateSubtree(*cw, Offset(r, -cw->rect.left, -cw->rect.top), true);
  }
}

void MarkDirty(Window& top, const RECT& surface_rect) {
  RECT r = gdi::Intersect(surface_rect, SurfaceBounds(top));
  top.dirty.Add(r);
}

void RemoveCaret() {
  Caret& c = S().caret;
  if (!c.drawn) return;
  c.drawn = false;
  Window* top = FindAny(c.drawn_top);
  if (!top) return;
  RECT sr = gdi::Intersect(c.drawn_rect, SurfaceBounds(*top));
  if (sr.IsEmpty()) return;
  gdi::DC dc(top->surface, {0, 0}, SurfaceBounds(*top));
  dc.InvertRect(sr);
  MarkDirty(*top, sr);
}

void ResizeSurface(Window& top) {
  RECT cr = ClientRectOf(top);
  // The caret is only marked as not drawn, without inverting, and PlaceCaret can draw it again in
  // the next pass.
  if (S().caret.drawn && S().caret.drawn_top == top.hwnd) S().caret.drawn = false;
  top.surface.Resize(std::min(cr.Width(), kMaxSurfaceSide), std::min(cr.Height(), kMaxSurfaceSide));
  top.dirty.Clear();
  top.dirty.Add(SurfaceBounds(top));
}

void ForgetWindowInPaint(HWND hwnd) {
  Caret& c = S().caret;
  if (c.drawn && c.drawn_top == hwnd) c.drawn = false;
}

}  // namespace internal

using namespace internal;

bool InvalidateRect(HWND hwnd, const RECT* rect, bool erase) {
  Window* w = Find(hwnd);
  if (!w) return false;
  RECT r = rect ? *rect : ClientRectOf(*w);
  r = gdi::Intersect(r, ClientRectOf(*w));
  InvalidateSubtree(*w, r, erase);
  if (!r.IsEmpty() && VisibleChain(*w)) InvalidateAbove(*w, r);
  return true;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT& ps) {
  ps = PAINTSTRUCT{};
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  RECT invalid = w->invalid;
  bool erase = w->erase;
  // The invalid part is copied out and cleared before the context is made; the copy becomes its
  // clip, so painting cannot reach beyond what was invalid.
  w->invalid = {};
  w->erase = false;
  gdi::DC* dc = MakeDC(*w, invalid);
  ps.hdc = dc;
  ps.rcPaint = dc->ClipBox();
  ps.fErase = false;
  // Stays true for the painter only when an erase was due and the window's handler returned 0,
  // meaning it did not do it.
  if (erase) ps.fErase = SendMessage(hwnd, WM_ERASEBKGND, WPARAM(dc), 0) == 0;
  return dc;
}

void EndPaint(HWND, const PAINTSTRUCT& ps) {
  if (ps.hdc) FreeDC(ps.hdc);
}

const gdi::Surface* GetWindowSurface(HWND top_level) {
  Window* w = Find(top_level);
  if (!w || w->parent) return nullptr;
  return &w->surface;
}

void UpdateAllWindows() {
  std::vector<HWND> tops = S().top_levels;
  for (HWND t : tops) PaintTree(t);
  // Placed after all trees are painted and before presenting, so the caret's pixels go out in the
  // same pass.
  PlaceCaret();
  State& s = S();
  for (HWND t : s.top_levels) {
    Window* w = Find(t);
    if (!w || w->dirty.IsEmpty()) continue;
    if (!VisibleChain(*w)) continue;  // presented in full when it is shown again
    const DirtyParts dirty = w->dirty;
    // Cleared before the display is called, so parts marked dirty during that call are kept for
    // the next pass.
    w->dirty.Clear();
    if (s.display) s.display->PresentParts(t, w->surface, dirty.begin(), dirty.size());
  }
}

bool CreateCaret(HWND hwnd, int width, int height) {
  if (!Find(hwnd)) return false;
  DestroyCaret();
  Caret& c = S().caret;
  c.hwnd = hwnd;
  c.width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
  c.height = height > 0 ? height : 16;
  // A new caret starts hidden and needs one ShowCaret before PlaceCaret will draw it.
  c.hide_count = 1;
  return true;
}

bool SetCaretPos(int x, int y) {
  Caret& c = S().caret;
  if (!c.hwnd) return false;
  // An unchanged position leaves the drawn caret alone, which saves marking its pixels dirty
  // again.
  if (c.x == x && c.y == y) return true;
  RemoveCaret();
  c.x = x;
  c.y = y;
  return true;
}

bool ShowCaret(HWND hwnd) {
  Caret& c = S().caret;
  if (!c.hwnd || (hwnd && hwnd != c.hwnd) || c.hide_count == 0) return false;
  // Only the count changes here; the caret appears at the next UpdateAllWindows, once the count is
  // 0.
  --c.hide_count;
  return true;
}

bool DestroyCaret() {
  Caret& c = S().caret;
  if (!c.hwnd) return false;
  RemoveCaret();
  c = Caret{};
  return true;
}

bool GetCaretRect(HWND& top_level, RECT& surface_rect) {
  const Caret& c = S().caret;
  if (!c.drawn) return false;
  top_level = c.drawn_top;
  surface_rect = c.drawn_rect;
  return true;
}

}  // namespace win
