// The pixels of one X window: an XImage the size of the window's surface, in shared memory
// (MIT-SHM) when the server allows it, else in ordinary memory sent with each put.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstdint>

#include "gdi/gdi.h"

namespace display::x11 {

class Image {
 public:
  Image(::Display* dpy, Visual* visual, int depth, bool try_shm);
  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  // (Re)allocates for W x H; the contents are undefined until copied.
  void Resize(int w, int h);
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Shm() const { return shm_attached_; }

  // Copies part R of SURFACE (same size as the image) into the image.
  void CopyFrom(const gdi::Surface& surface, const gdi::Rect& r);
  // Inverts part R in the image only (the caret's dark phase).
  void Invert(const gdi::Rect& r);
  // Sends part R to the window and waits until the server has it (so the image may change).
  void Put(::Window window, GC gc, const gdi::Rect& r);

 private:
  void Release();
  bool CreateShm(int w, int h);

  ::Display* dpy_;
  Visual* visual_;
  int depth_;
  bool try_shm_;
  XImage* image_ = nullptr;
  XShmSegmentInfo shm_{};
  bool shm_attached_ = false;
  bool direct_ = false;  // 32-bit pixels laid out as 0x00RRGGBB: copy rows as they are
  int width_ = 0, height_ = 0;
};

// Whether the server offers shared-memory images at all.
bool ShmAvailable(::Display* dpy);

}  // namespace display::x11
