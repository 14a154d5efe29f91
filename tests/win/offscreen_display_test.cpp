// The offscreen display: queued input, presented parts and the composed screen.
#include "gdi/palette.h"
#include "win_test_support.h"

namespace {

using namespace win;

// Exercises the offscreen display alone, through its input queue and present log, and together
// with the window system, by composing painted windows into a screen image. UpdateAllWindows has
// to run before the log or the composed pixels mean anything.
class Offscreen : public wintest::WinTest {};

TEST_F(Offscreen, WaitInputDeliversWhatWasQueuedThenSaysThereIsNoMore) {
  int delivered = 0;
  display_.QueueInput([&] { ++delivered; });
  display_.QueueInput([&] { ++delivered; });
  EXPECT_TRUE(display_.WaitInput(-1));
  EXPECT_TRUE(display_.WaitInput(0));
  // With nothing queued the call must return false even for -1, the same argument that succeeded
  // above.
  EXPECT_FALSE(display_.WaitInput(-1));
  EXPECT_EQ(delivered, 2);
}

// A long run draws many frames: the log keeps the latest ones, in order, and no more.
TEST_F(Offscreen, ThePresentLogKeepsOnlyTheLatestFrames) {
  const gdi::Surface surface;
  const std::size_t limit = display::OffscreenDisplay::kPresentLogLimit;
  // The right edge serves as a frame number. Frames 0 to 9 drop out, so the log starts at 10 and
  // ends at limit + 9.
  for (std::size_t i = 0; i < limit + 10; ++i)
    display_.Present(HWND(1), surface, RECT{0, 0, int(i), 1});
  ASSERT_EQ(display_.PresentLog().size(), limit);
  EXPECT_EQ(display_.PresentLog().front().dirty.right, 10);
  EXPECT_EQ(display_.PresentLog().back().dirty.right, int(limit + 9));
}

TEST_F(Offscreen, TheScreenShowsEachWindowsClientPixelsInsideItsFrame) {
  HWND form = MakeForm(200, 150);
  HWND edit = MakeChild(form, "EDIT", "", WS_BORDER, 10, 10, 80, 30, 1);
  (void)edit;
  UpdateAllWindows();
  ASSERT_FALSE(display_.PresentLog().empty());
  EXPECT_EQ(display_.PresentLog().front().top_level, form);
  gdi::Surface screen = display_.ComposeScreen();
  ASSERT_EQ(screen.width, 640);
  ASSERT_EQ(screen.height, 480);
  auto at = [&](POINT p) { return screen.pixels[size_t(p.y) * 640 + size_t(p.x)]; };
  const gdi::Surface* client = GetWindowSurface(form);
  POINT inside = ClientToScreen(form, {50, 25});  // inside the edit
  EXPECT_EQ(at(inside), client->pixels[25 * size_t(client->width) + 50]);
  EXPECT_EQ(at(inside), 0xFFFFFFu);
  RECT outer = GetWindowRect(form);
  // A negative client y lies above the client area, which puts this point in the caption.
  POINT caption = ClientToScreen(form, {100, -5});
  COLORREF c = gdi::GetSysColor(gdi::COLOR_ACTIVECAPTION);
  // Red and blue swap places: a COLORREF of 0x112233 becomes the pixel 0x332211.
  std::uint32_t rgb = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
  EXPECT_EQ(at(caption), rgb) << "the active window's caption bar";
  EXPECT_NE(at({outer.right + 5, outer.bottom + 5}), 0xFFFFFFu) << "the desktop around it";
}

}  // namespace
