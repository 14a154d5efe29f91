// Clipboard owners that misbehave, for tests of a paste's bounds: each a child process that
// owns the CLIPBOARD selection of an X server and answers a paste in its own bad way.
// Include it after the other headers: it brings Xlib and its macros.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include <X11/Xlib.h>

// Silent never answers; EndlessIncr sends 64 KB parts as fast as they are taken, for ever;
// Trickle sends a byte every 1.5 s; SlowIncr sends 8 KB parts 25 ms apart, for ever; Late
// answers "1234.5" after 300 ms.
enum class Owner { Silent, EndlessIncr, Trickle, SlowIncr, Late };

// A child process that owns the clipboard and answers a paste in the given bad way. When
// COVER is set it first maps a black window over the given area of the screen and unmaps it
// when the request comes, so that our window is uncovered while it waits.
inline pid_t StartOwner(const std::string& server, Owner how, const int* cover = nullptr) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  const pid_t pid = fork();
  if (pid != 0) {
    close(ready[1]);
    char c = 0;
    if (read(ready[0], &c, 1) != 1) c = 0;
    close(ready[0]);
    return pid;
  }
  Display* d = XOpenDisplay(server.c_str());
  if (!d) _exit(1);
  const Window root = DefaultRootWindow(d);
  const Window w = XCreateSimpleWindow(d, root, 0, 0, 1, 1, 0, 0, 0);
  Window cover_win = 0;
  if (cover) {
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.background_pixel = BlackPixel(d, DefaultScreen(d));
    cover_win = XCreateWindow(d, root, cover[0], cover[1], unsigned(cover[2]), unsigned(cover[3]),
                              0, CopyFromParent, InputOutput, CopyFromParent,
                              CWOverrideRedirect | CWBackPixel, &a);
    XMapRaised(d, cover_win);
  }
  const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
  const Atom incr = XInternAtom(d, "INCR", False);
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  XSetSelectionOwner(d, clipboard, w, CurrentTime);
  XSync(d, False);
  if (write(ready[1], "r", 1) != 1) _exit(1);
  Window requestor = 0;
  Atom property = None;
  const std::string chunk(65536, '7');
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == SelectionRequest) {
      if (cover_win) {
        XUnmapWindow(d, cover_win);
        XFlush(d);
      }
      if (how == Owner::Silent) continue;
      requestor = e.xselectionrequest.requestor;
      property = e.xselectionrequest.property;
      if (how == Owner::Late) {
        usleep(300 * 1000);
        XChangeProperty(d, requestor, property, utf8, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>("1234.5"), 6);
      } else {
        XSelectInput(d, requestor, PropertyChangeMask);
        const long size = 1L << 30;
        XChangeProperty(d, requestor, property, incr, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&size), 1);
      }
      XEvent reply{};
      reply.xselection.type = SelectionNotify;
      reply.xselection.requestor = requestor;
      reply.xselection.selection = clipboard;
      reply.xselection.target = e.xselectionrequest.target;
      reply.xselection.property = property;
      reply.xselection.time = e.xselectionrequest.time;
      XSendEvent(d, requestor, False, 0, &reply);
      XFlush(d);
    } else if (e.type == PropertyNotify && e.xproperty.window == requestor &&
               e.xproperty.atom == property && e.xproperty.state == PropertyDelete) {
      int size = int(chunk.size());
      if (how == Owner::Trickle) {
        usleep(1500 * 1000);
        size = 1;
      } else if (how == Owner::SlowIncr) {
        usleep(25 * 1000);
        size = 8192;
      }
      XChangeProperty(d, requestor, property, utf8, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(chunk.data()), size);
      XFlush(d);
    }
  }
}

inline void StopOwner(pid_t pid) {
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}
