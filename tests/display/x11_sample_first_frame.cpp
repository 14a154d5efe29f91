// Measures the sample's start on x11: from starting the process to the first complete frame,
// i.e. the moment its window first shows exactly the start-up picture (a PNG, normally the
// offscreen screenshot of the start at the same pixels per inch). Run it under an X server of
// its own (Xvfb); the peak memory comes from the process's resource usage.
//
//   x11_sample_first_frame SAMPLE START.png RUNS [sample options...]
//
// Prints one line per run and the medians. Not a test: the figures depend on the machine.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "png_diff.h"
#include "program.h"

// Xlib last: its macros must not reach the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using Clock = std::chrono::steady_clock;

// The viewable top-level window of process PID (by _NET_WM_PID), or 0.
Window WindowOf(Display* dpy, long pid) {
  const Atom net_wm_pid = XInternAtom(dpy, "_NET_WM_PID", False);
  Window root_return, parent, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root_return, &parent, &children, &count)) return 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, children[i], net_wm_pid, 0, 1, False, XA_CARDINAL, &type, &format,
                           &n, &after, &data) == Success &&
        data && n == 1 && long(*reinterpret_cast<unsigned long*>(data)) == pid) {
      XWindowAttributes a;
      if (XGetWindowAttributes(dpy, children[i], &a) && a.map_state == IsViewable)
        found = children[i];
    }
    if (data) XFree(data);
  }
  if (children) XFree(children);
  return found;
}

bool Shows(Display* dpy, Window w, const pngtest::Image& want) {
  XImage* image =
      XGetImage(dpy, w, 0, 0, unsigned(want.width), unsigned(want.height), AllPlanes, ZPixmap);
  if (!image) return false;
  bool same = image->bits_per_pixel == 32;
  for (int y = 0; same && y < want.height; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(image->data + y * image->bytes_per_line);
    for (int x = 0; x < want.width && same; ++x)
      same = (row[x] & 0xFFFFFFu) == want.pixels[std::size_t(y) * want.width + x];
  }
  XDestroyImage(image);
  return same;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0
                   : (v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2);
}

int XErrorIgnored(Display*, XErrorEvent*) {
  return 0;
}  // windows vanish between calls

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s SAMPLE START.png RUNS [sample options...]\n", argv[0]);
    return 2;
  }
  pngtest::Image want;
  std::string error;
  if (!pngtest::ReadPng(argv[2], want, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    std::fprintf(stderr, "cannot open the X display\n");
    return 1;
  }
  XSetErrorHandler(XErrorIgnored);
  const int runs = std::max(1, std::atoi(argv[3]));
  std::vector<double> frame_ms, peak_mb;
  for (int run = 0; run < runs; ++run) {
    pngtest::Program program;
    program.argv = {argv[1], "--platform=x11"};
    for (int i = 4; i < argc; ++i) program.argv.push_back(argv[i]);
    program.env = {"COINFOLD_CARET_BLINK_MS=0"};
    const auto start = Clock::now();
    const int pid = pngtest::Start(program);
    if (pid <= 0) return 1;
    double ms = -1;
    while (Clock::now() - start < std::chrono::seconds(10)) {
      if (const Window w = WindowOf(dpy, pid); w && Shows(dpy, w, want)) {
        ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        break;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double mb = double(usage.ru_maxrss) / 1024.0;
    std::printf("run %d: first complete frame %.1f ms, peak memory %.1f MB\n", run + 1, ms, mb);
    if (ms < 0) return 1;
    frame_ms.push_back(ms);
    peak_mb.push_back(mb);
  }
  std::printf("median: first complete frame %.1f ms, peak memory %.1f MB (%d runs)\n",
              Median(frame_ms), Median(peak_mb), runs);
  XCloseDisplay(dpy);
  return 0;
}
