// The CLIPBOARD selection: owning it for copy and cut (answering other clients' requests, with
// INCR for large data) and reading it for paste (UTF8_STRING, else STRING; INCR accepted).
// Text crosses as UTF-8 with "\n" line ends; inside the platform it is Windows-1252 with
// "\r\n".
#pragma once

#include <X11/Xlib.h>

#include <map>
#include <string>

namespace display::x11 {

class Clipboard {
 public:
  // WINDOW is a window of ours that never maps; it owns the selection and receives replies.
  Clipboard(::Display* dpy, ::Window window);

  // Takes the selection with the text; TIME is the last event's time stamp.
  void Set(const std::string& cp1252, Time time);
  // Our own text when we own the selection, else the owner's, converted; "" when there is
  // none, the owner refuses or does not answer within TIMEOUT_MS.
  std::string Get(Time time, int timeout_ms = 2000);

  // Events for the selection machinery; true when the event was ours.
  bool HandleEvent(const XEvent& event);

  // Maximum bytes sent in one property before switching to INCR (tests make it small).
  void SetChunkLimit(std::size_t bytes) { chunk_limit_ = bytes; }

 private:
  struct Transfer {  // an INCR transfer to one requestor property
    std::string data;
    std::size_t offset = 0;
    Atom type = None;
  };

  void AnswerRequest(const XSelectionRequestEvent& req);
  bool ConvertTo(const XSelectionRequestEvent& req, Atom target, Atom property);
  void ContinueTransfer(::Window requestor, Atom property);
  bool WaitFor(int type, Atom property, int timeout_ms, XEvent& out);
  std::string ReadReply(Atom property, int timeout_ms, bool& ok);

  ::Display* dpy_;
  ::Window window_;
  Atom clipboard_, targets_, utf8_, text_, plain_utf8_, incr_, reply_, atom_;
  std::string owned_utf8_;  // what we offer while we own the selection
  bool owned_ = false;
  std::size_t chunk_limit_;
  std::map<std::pair<::Window, Atom>, Transfer> transfers_;
};

}  // namespace display::x11
