#include "display/x11_image.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace display::x11 {
namespace {

// Attaching shared memory fails asynchronously on a remote server; trap that one error.
int g_trapped_error = 0;
int TrapError(::Display*, XErrorEvent* e) {
  g_trapped_error = e->error_code;
  return 0;
}

// 32-bit pixels laid out as 0x00RRGGBB in the machine's byte order: the surface's layout.
bool IsDirect(const XImage& image) {
  const bool masks = image.bits_per_pixel == 32 && image.red_mask == 0xFF0000 &&
                     image.green_mask == 0xFF00 && image.blue_mask == 0xFF;
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  return masks && image.byte_order == LSBFirst;
#else
  return masks && image.byte_order == MSBFirst;
#endif
}

// The bytes a part takes in the staging memory: its rows one after another, 4 bytes a pixel.
std::size_t StagedBytes(const gdi::Rect& r) {
  return std::size_t(std::max(r.Width(), 0)) * 4 * std::size_t(std::max(r.Height(), 0));
}

}  // namespace

bool ShmAvailable(::Display* dpy) { return XShmQueryExtension(dpy) == True; }

Image::Image(::Display* dpy, Visual* visual, int depth, bool try_shm, bool stage_parts)
    : dpy_(dpy),
      visual_(visual),
      depth_(depth),
      try_shm_(try_shm && ShmAvailable(dpy)),
      stage_parts_(stage_parts) {}

Image::~Image() {
  Release();
  if (stage_image_) {
    XDestroyImage(stage_image_);
    DetachSegment(stage_);
  }
}

void Image::Release() {
  known_count_ = 0;
  if (!image_) return;
  if (borrowed_) {
    image_->data = nullptr;  // the surface's rows are not ours to free
    XDestroyImage(image_);
    borrowed_ = false;
  } else if (shm_attached_) {
    XDestroyImage(image_);  // frees the XImage only; the segment is ours
    DetachSegment(shm_);
    shm_attached_ = false;
  } else {
    XDestroyImage(image_);  // frees the malloc'd pixels too
  }
  image_ = nullptr;
}

// A shared segment of BYTES attached on both sides, or false (and no segment) when that cannot
// be had; shared memory is then not tried again on this connection.
bool Image::AttachSegment(XShmSegmentInfo& seg, std::size_t bytes) {
  seg.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (seg.shmid < 0) return try_shm_ = false;
  seg.shmaddr = static_cast<char*>(shmat(seg.shmid, nullptr, 0));
  shmctl(seg.shmid, IPC_RMID, nullptr);  // goes away once both sides detach
  if (seg.shmaddr == reinterpret_cast<char*>(-1)) return try_shm_ = false;
  seg.readOnly = False;
  g_trapped_error = 0;
  XSync(dpy_, False);
  auto* old = XSetErrorHandler(TrapError);
  const bool attached = XShmAttach(dpy_, &seg) && (XSync(dpy_, False), g_trapped_error == 0);
  XSetErrorHandler(old);
  if (!attached) {
    shmdt(seg.shmaddr);
    try_shm_ = false;
  }
  return attached;
}

void Image::DetachSegment(XShmSegmentInfo& seg) {
  XShmDetach(dpy_, &seg);
  XSync(dpy_, False);
  shmdt(seg.shmaddr);
}

bool Image::CreateShm(int w, int h) {
  image_ = XShmCreateImage(dpy_, visual_, unsigned(depth_), ZPixmap, nullptr, &shm_,
                           unsigned(w), unsigned(h));
  if (!image_) return false;
  if (!AttachSegment(shm_, std::size_t(image_->bytes_per_line) * std::size_t(h))) {
    XDestroyImage(image_);
    image_ = nullptr;
    return false;
  }
  image_->data = shm_.shmaddr;
  shm_attached_ = true;
  return true;
}

void Image::Resize(int w, int h) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  if (image_ && w == width_ && h == height_) return;
  Release();
  width_ = w;
  height_ = h;
  // The server's layout for this size, from a header without pixels: when it is the surface's
  // own, the header is all that is needed.
  if (XImage* header = XCreateImage(dpy_, visual_, unsigned(depth_), ZPixmap, 0, nullptr,
                                    unsigned(w), unsigned(h), 32, 0)) {
    if (IsDirect(*header) && header->bytes_per_line == w * 4) {
      image_ = header;
      direct_ = borrowed_ = true;
      return;
    }
    XDestroyImage(header);
  }
  if (!(try_shm_ && CreateShm(w, h))) {
    image_ = XCreateImage(dpy_, visual_, unsigned(depth_), ZPixmap, 0, nullptr, unsigned(w),
                          unsigned(h), 32, 0);
    if (image_)
      image_->data = static_cast<char*>(std::calloc(std::size_t(image_->bytes_per_line),
                                                    std::size_t(h)));
    if (!image_ || !image_->data) {
      // No memory for the pixels: the window shows nothing until a size that fits.
      if (image_) XDestroyImage(image_);
      image_ = nullptr;
      width_ = height_ = 0;
      return;
    }
  }
  direct_ = IsDirect(*image_);
}

void Image::CopyFrom(const gdi::Surface& s, const gdi::Rect& part) {
  if (!image_ || borrowed_) return;
  const gdi::Rect r = gdi::Intersect(part, gdi::Rect{0, 0, std::min(s.width, width_),
                                                      std::min(s.height, height_)});
  for (int y = r.top; y < r.bottom; ++y) {
    const std::uint32_t* src = s.pixels.data() + std::ptrdiff_t(y) * s.width;
    if (direct_) {
      std::memcpy(image_->data + std::ptrdiff_t(y) * image_->bytes_per_line + r.left * 4,
                  src + r.left, std::size_t(r.Width()) * 4);
    } else {
      // Any other visual: let Xlib place each pixel by the visual's masks.
      for (int x = r.left; x < r.right; ++x) {
        const std::uint32_t p = src[x];
        auto scale = [](std::uint32_t v, unsigned long mask) {
          if (!mask) return 0ul;
          int shift = 0;
          while (!(mask >> shift & 1)) ++shift;
          const unsigned long max = mask >> shift;
          return ((v * max + 127) / 255) << shift;
        };
        XPutPixel(image_, x, y, scale(p >> 16 & 0xFF, image_->red_mask) |
                                    scale(p >> 8 & 0xFF, image_->green_mask) |
                                    scale(p & 0xFF, image_->blue_mask));
      }
    }
  }
}

void Image::Invert(const gdi::Rect& part) {
  if (!image_) return;
  const gdi::Rect r = gdi::Intersect(part, gdi::Rect{0, 0, width_, height_});
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      XPutPixel(image_, x, y, XGetPixel(image_, x, y) ^ (image_->red_mask | image_->green_mask |
                                                         image_->blue_mask));
}

void Image::Put(::Window window, GC gc, const gdi::Surface& surface, const gdi::Rect& part) {
  known_count_ = 0;
  if (!borrowed_) return PutPart(window, gc, part);
  if (surface.width != width_ || surface.height != height_) return;
  if (PutStaged(window, gc, surface, part)) return;
  image_->data = reinterpret_cast<char*>(const_cast<std::uint32_t*>(surface.pixels.data()));
  PutPart(window, gc, part);  // XPutImage has sent the rows once it returns
  image_->data = nullptr;
}

// A small part (a keystroke's fields) goes through the staging segment: the server takes the
// pixels from shared memory, sparing the copy into the request, the socket's two copies and the
// server's read of them. Whole frames still go as requests, so that only the staging segment's
// first pages are ever touched, not a second window's worth of memory.
bool Image::PutStaged(::Window window, GC gc, const gdi::Surface& surface, const gdi::Rect& part,
                      std::size_t* offset) {
  const gdi::Rect r = gdi::Intersect(part, gdi::Rect{0, 0, width_, height_});
  const std::size_t row_bytes = std::size_t(r.Width()) * 4;
  const std::size_t bytes = StagedBytes(r);
  if (!stage_parts_ || !try_shm_ || r.IsEmpty() || bytes > kStageBytes) return false;
  if (!stage_image_) {
    stage_image_ = XShmCreateImage(dpy_, visual_, unsigned(depth_), ZPixmap, nullptr, &stage_,
                                   1, 1);
    if (!stage_image_) return false;
    if (!AttachSegment(stage_, kStageBytes)) {
      XDestroyImage(stage_image_);
      stage_image_ = nullptr;
      return false;
    }
  }
  // The server reads a put's pixels when it runs the put. Every event carries the number of the
  // last request run, so by the next keystroke the whole segment is known to be free again;
  // only a burst of puts faster than that waits for the server.
  if (LastKnownRequestProcessed(dpy_) >= stage_serial_) stage_used_ = 0;
  if (stage_used_ + bytes > kStageBytes) {
    XSync(dpy_, False);
    stage_used_ = 0;
  }
  char* dst = stage_.shmaddr + stage_used_;
  for (int y = r.top; y < r.bottom; ++y)
    std::memcpy(dst + std::size_t(y - r.top) * row_bytes,
                surface.pixels.data() + std::ptrdiff_t(y) * surface.width + r.left, row_bytes);
  stage_image_->data = dst;
  stage_image_->width = r.Width();
  stage_image_->height = r.Height();
  stage_image_->bytes_per_line = int(row_bytes);
  XShmPutImage(dpy_, window, gc, stage_image_, 0, 0, r.left, r.top, unsigned(r.Width()),
               unsigned(r.Height()), False);
  stage_serial_ = NextRequest(dpy_) - 1;
  if (offset) *offset = stage_used_;
  stage_used_ += bytes;
  stage_image_->data = stage_.shmaddr;
  return true;
}

void Image::PutParts(::Window window, GC gc, const gdi::Surface& surface, const gdi::Rect* parts,
                     std::size_t count) {
  if (PutChangedParts(window, gc, surface, parts, count)) return;
  known_count_ = 0;
  const gdi::Rect bounds{0, 0, width_, height_};
  StagedPart staged[kMaxKnownParts];
  // The copies are known only when every part went to the staging memory, one after another.
  bool known = borrowed_ && count <= kMaxKnownParts && surface.width == width_ &&
               surface.height == height_;
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t offset = 0;
    if (known && PutStaged(window, gc, surface, parts[i], &offset)) {
      staged[i] = {gdi::Intersect(parts[i], bounds), offset};
      // A full staging memory is started again at its beginning, over an earlier part's copy.
      if (i > 0 && offset != staged[i - 1].offset + StagedBytes(staged[i - 1].rect)) known = false;
      continue;
    }
    known = false;
    Put(window, gc, surface, parts[i]);
  }
  if (!known) return;
  for (std::size_t i = 0; i < count; ++i) known_[i] = staged[i];
  known_count_ = count;
}

bool Image::PutChangedParts(::Window window, GC gc, const gdi::Surface& surface,
                            const gdi::Rect* parts, std::size_t count) {
  if (known_count_ == 0 || count != known_count_ || !stage_image_) return false;
  if (surface.width != width_ || surface.height != height_) return false;
  const gdi::Rect bounds{0, 0, width_, height_};
  for (std::size_t i = 0; i < count; ++i) {
    const gdi::Rect r = gdi::Intersect(parts[i], bounds);
    const gdi::Rect& k = known_[i].rect;
    if (r.left != k.left || r.top != k.top || r.right != k.right || r.bottom != k.bottom)
      return false;
  }
  // The copies are brought up to date in place, so the server must be done reading them.
  if (LastKnownRequestProcessed(dpy_) < stage_serial_) return false;
  for (std::size_t i = 0; i < count; ++i) {
    const gdi::Rect& r = known_[i].rect;
    const int w = r.Width();
    auto* copy = reinterpret_cast<std::uint32_t*>(stage_.shmaddr + known_[i].offset);
    // The bounding box of the pixels that differ from the copy.
    int top = r.bottom, bottom = r.top, left = r.right, right = r.left;
    for (int y = r.top; y < r.bottom; ++y) {
      const std::uint32_t* src =
          surface.pixels.data() + std::ptrdiff_t(y) * surface.width + r.left;
      const std::uint32_t* was = copy + std::ptrdiff_t(y - r.top) * w;
      // Most rows of a field (its margins and border) are unchanged: the C library's compare
      // passes those many pixels at a time.
      if (std::memcmp(src, was, std::size_t(w) * 4) == 0) continue;
      int a = 0, b = w;
      while (src[a] == was[a]) ++a;
      while (src[b - 1] == was[b - 1]) --b;
      top = std::min(top, y);
      bottom = y + 1;
      left = std::min(left, r.left + a);
      right = std::max(right, r.left + b);
    }
    if (top >= bottom) continue;  // the server shows this part already
    for (int y = top; y < bottom; ++y)
      std::memcpy(copy + std::ptrdiff_t(y - r.top) * w + (left - r.left),
                  surface.pixels.data() + std::ptrdiff_t(y) * surface.width + left,
                  std::size_t(right - left) * 4);
    stage_image_->data = reinterpret_cast<char*>(copy);
    stage_image_->width = w;
    stage_image_->height = r.Height();
    stage_image_->bytes_per_line = w * 4;
    XShmPutImage(dpy_, window, gc, stage_image_, left - r.left, top - r.top, left, top,
                 unsigned(right - left), unsigned(bottom - top), False);
    stage_serial_ = NextRequest(dpy_) - 1;
  }
  stage_image_->data = stage_.shmaddr;
  // The copies stay in use: a later put of another part goes after them.
  stage_used_ = known_[count - 1].offset + StagedBytes(known_[count - 1].rect);
  return true;
}

void Image::PutInverted(::Window window, GC gc, const gdi::Surface& surface,
                        const gdi::Rect& part) {
  known_count_ = 0;
  if (!image_) return;
  if (!borrowed_) {
    Invert(part);
    return PutPart(window, gc, part);
  }
  const gdi::Rect r = gdi::Intersect(part, gdi::Rect{0, 0, std::min(surface.width, width_),
                                                      std::min(surface.height, height_)});
  if (r.IsEmpty()) return;
  // A small image of its own for the caret's few pixels.
  std::vector<std::uint32_t> inverted(std::size_t(r.Width()) * std::size_t(r.Height()));
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      inverted[std::size_t(y - r.top) * std::size_t(r.Width()) + std::size_t(x - r.left)] =
          surface.pixels[std::size_t(y) * std::size_t(surface.width) + std::size_t(x)] ^
          0x00FFFFFFu;
  XImage* small = XCreateImage(dpy_, visual_, unsigned(depth_), ZPixmap, 0,
                               reinterpret_cast<char*>(inverted.data()), unsigned(r.Width()),
                               unsigned(r.Height()), 32, r.Width() * 4);
  if (!small) return;
  XPutImage(dpy_, window, gc, small, 0, 0, r.left, r.top, unsigned(r.Width()),
            unsigned(r.Height()));
  small->data = nullptr;  // the vector's
  XDestroyImage(small);
}

void Image::PutPart(::Window window, GC gc, const gdi::Rect& part) {
  const gdi::Rect r = gdi::Intersect(part, gdi::Rect{0, 0, width_, height_});
  if (!image_ || r.IsEmpty()) return;
  if (shm_attached_) {
    XShmPutImage(dpy_, window, gc, image_, r.left, r.top, r.left, r.top, unsigned(r.Width()),
                 unsigned(r.Height()), False);
    XSync(dpy_, False);  // the segment must not change while the server still reads it
  } else {
    XPutImage(dpy_, window, gc, image_, r.left, r.top, r.left, r.top, unsigned(r.Width()),
              unsigned(r.Height()));
  }
}

}  // namespace display::x11
