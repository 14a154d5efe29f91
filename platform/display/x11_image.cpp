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

}  // namespace

bool ShmAvailable(::Display* dpy) { return XShmQueryExtension(dpy) == True; }

Image::Image(::Display* dpy, Visual* visual, int depth, bool try_shm)
    : dpy_(dpy), visual_(visual), depth_(depth), try_shm_(try_shm && ShmAvailable(dpy)) {}

Image::~Image() { Release(); }

void Image::Release() {
  if (!image_) return;
  if (borrowed_) {
    image_->data = nullptr;  // the surface's rows are not ours to free
    XDestroyImage(image_);
    borrowed_ = false;
  } else if (shm_attached_) {
    XShmDetach(dpy_, &shm_);
    XSync(dpy_, False);
    XDestroyImage(image_);  // frees the XImage only; the segment is ours
    shmdt(shm_.shmaddr);
    shm_attached_ = false;
  } else {
    XDestroyImage(image_);  // frees the malloc'd pixels too
  }
  image_ = nullptr;
}

bool Image::CreateShm(int w, int h) {
  image_ = XShmCreateImage(dpy_, visual_, unsigned(depth_), ZPixmap, nullptr, &shm_,
                           unsigned(w), unsigned(h));
  if (!image_) return false;
  shm_.shmid = shmget(IPC_PRIVATE, std::size_t(image_->bytes_per_line) * std::size_t(h),
                      IPC_CREAT | 0600);
  if (shm_.shmid < 0) {
    XDestroyImage(image_);
    image_ = nullptr;
    return false;
  }
  shm_.shmaddr = image_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
  shm_.readOnly = False;
  g_trapped_error = 0;
  XSync(dpy_, False);
  auto* old = XSetErrorHandler(TrapError);
  const bool attached = XShmAttach(dpy_, &shm_) && (XSync(dpy_, False), g_trapped_error == 0);
  XSetErrorHandler(old);
  shmctl(shm_.shmid, IPC_RMID, nullptr);  // goes away once both sides detach
  if (!attached) {
    shmdt(shm_.shmaddr);
    image_->data = nullptr;
    XDestroyImage(image_);
    image_ = nullptr;
    try_shm_ = false;  // do not try again on this connection
    return false;
  }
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
  if (!borrowed_) return PutPart(window, gc, part);
  if (surface.width != width_ || surface.height != height_) return;
  image_->data = reinterpret_cast<char*>(const_cast<std::uint32_t*>(surface.pixels.data()));
  PutPart(window, gc, part);  // XPutImage has sent the rows once it returns
  image_->data = nullptr;
}

void Image::PutInverted(::Window window, GC gc, const gdi::Surface& surface,
                        const gdi::Rect& part) {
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
