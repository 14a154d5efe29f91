// The pixels of one X window. When the visual holds pixels exactly as the surface does (32-bit
// 0x00RRGGBB, the usual 24-bit desktop), the surface's own rows are sent: no second copy of the
// window's pixels is kept (a window's worth of memory, touched in full by the first frame); small
// parts go through a shared staging segment instead, where the server offers MIT-SHM.
// Other visuals get an XImage the size of the window's surface, converted pixel by pixel, in
// shared memory (MIT-SHM) when the server allows it, else in ordinary memory sent with each put.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstddef>
#include <cstdint>

#include "gdi/gdi.h"

namespace display::x11 {

class Image {
 public:
  // TRY_SHM: MIT-SHM where the server offers it; STAGE_PARTS: small parts of a direct visual's
  // puts go through the staging segment (see PutStaged) rather than in the request.
  Image(::Display* dpy, Visual* visual, int depth, bool try_shm, bool stage_parts = true);
  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  // (Re)allocates for W x H; the contents are undefined until copied.
  void Resize(int w, int h);
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Shm() const { return shm_attached_; }
  // Whether puts send the surface's rows themselves.
  bool FromSurface() const { return image_ && borrowed_; }

  // Takes part R of SURFACE (same size as the image) into the image: a copy, or nothing to do
  // when the surface's rows are sent.
  void CopyFrom(const gdi::Surface& surface, const gdi::Rect& r);
  // Sends part R of what was taken from SURFACE to the window; once it returns, the surface
  // and the image may change.
  void Put(::Window window, GC gc, const gdi::Surface& surface, const gdi::Rect& r);
  // Sends part R inverted, leaving the surface and the image as they are (the caret's dark
  // phase: the surface holds the caret inverted into it, inverting again hides it).
  void PutInverted(::Window window, GC gc, const gdi::Surface& surface, const gdi::Rect& r);
  // Puts PARTS of SURFACE as Put does each. When they are the very parts of the previous call
  // and nothing else was put since, the staging memory still holds what the server shows there:
  // only the rows and columns that differ from it are sent (a keystroke's field changes in its
  // text's rows, not in its margins and border).
  void PutParts(::Window window, GC gc, const gdi::Surface& surface, const gdi::Rect* parts,
                std::size_t count);
  // The server's pixels are no longer those put (the window was unmapped or not shown).
  void ForgetShown() { known_count_ = 0; }

 private:
  // Parts up to this size are sent from a shared staging segment (a keystroke's two fields
  // come to about 44 KB, a whole window several hundred).
  static constexpr std::size_t kStageBytes = 128 * 1024;

  void Release();
  bool AttachSegment(XShmSegmentInfo& seg, std::size_t bytes);
  void DetachSegment(XShmSegmentInfo& seg);
  bool CreateShm(int w, int h);
  // OFFSET, when given, receives where in the staging memory the part's pixels went.
  bool PutStaged(::Window window, GC gc, const gdi::Surface& surface, const gdi::Rect& r,
                 std::size_t* offset = nullptr);
  void PutPart(::Window window, GC gc, const gdi::Rect& r);
  bool PutChangedParts(::Window window, GC gc, const gdi::Surface& surface,
                       const gdi::Rect* parts, std::size_t count);
  void Invert(const gdi::Rect& r);  // in the image's own pixels

  ::Display* dpy_;
  Visual* visual_;
  int depth_;
  bool try_shm_;
  bool stage_parts_;
  XImage* image_ = nullptr;
  XShmSegmentInfo shm_{};
  bool shm_attached_ = false;
  bool direct_ = false;    // 32-bit pixels laid out as 0x00RRGGBB: rows as they are
  bool borrowed_ = false;  // direct_, and IMAGE_ is a header over the surface's rows
  int width_ = 0, height_ = 0;
  // Direct visuals: the staging segment for small parts (see PutStaged).
  XShmSegmentInfo stage_{};
  XImage* stage_image_ = nullptr;
  std::size_t stage_used_ = 0;      // bytes given to puts the server may not have run yet
  unsigned long stage_serial_ = 0;  // the request number of the latest of those puts
  // The parts of the latest PutParts, each where its pixels are in the staging memory; emptied
  // by any other put, since the server's pixels there may then differ from those copies.
  struct StagedPart {
    gdi::Rect rect;
    std::size_t offset = 0;
  };
  static constexpr std::size_t kMaxKnownParts = 4;
  StagedPart known_[kMaxKnownParts];
  std::size_t known_count_ = 0;
};

// Whether the server offers shared-memory images at all.
bool ShmAvailable(::Display* dpy);

}  // namespace display::x11
