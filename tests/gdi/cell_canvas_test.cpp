// A surface owns its cell canvas: a new surface never inherits one, wherever it is placed.
#include <gtest/gtest.h>

#include <new>

#include "gdi/cell_backend.h"

namespace {

TEST(CellCanvasOwnership, ASurfaceInTheStorageOfAFreedOneStartsAfresh) {
  const gdi::Size fresh = gdi::CellSizeOf(0);
  const gdi::Size other{fresh.cx + 3, fresh.cy + 5};
  alignas(gdi::Surface) unsigned char storage[sizeof(gdi::Surface)];
  gdi::Surface* surface = new (storage) gdi::Surface;
  ASSERT_TRUE(surface->Resize(64, 32));
  gdi::CanvasFor(*surface).SetCellSize(other);
  ASSERT_EQ(gdi::CanvasFor(*surface).CellSize().cx, other.cx);

  // The same address again: nothing of the freed surface's canvas may come back.
  surface->~Surface();
  surface = new (storage) gdi::Surface;
  ASSERT_TRUE(surface->Resize(64, 32));
  EXPECT_EQ(gdi::CanvasFor(*surface).CellSize().cx, fresh.cx);
  EXPECT_EQ(gdi::CanvasFor(*surface).CellSize().cy, fresh.cy);

  // A copy is a picture of the pixels; a moved surface takes its canvas along.
  gdi::CanvasFor(*surface).SetCellSize(other);
  const gdi::Surface copy = *surface;
  EXPECT_FALSE(copy.cells.canvas);
  const gdi::Surface moved = std::move(*surface);
  ASSERT_TRUE(moved.cells.canvas);
  EXPECT_EQ(gdi::CanvasFor(moved).CellSize().cx, other.cx);
  surface->~Surface();
}

}  // namespace
