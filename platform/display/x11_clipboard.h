// The CLIPBOARD selection: owning it for copy and cut (answering other clients' requests, with
// INCR for large data) and reading it for paste (UTF8_STRING, else STRING; INCR accepted).
// Text crosses as UTF-8 with "\n" line ends; inside the platform it is Windows-1252 with
// "\r\n".
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>

namespace display::x11 {

class Clipboard {
 public:
  // A paste reads at most this many bytes of another owner's text: an edit window holds 30000
  // characters, each at most three bytes of UTF-8, and a little more. The rest is not read.
  static constexpr std::size_t kPasteByteLimit = 30000 * 3 + 4096;
  // A paste from another owner ends after this long in all, however the owner trickles.
  static constexpr int kPasteDeadlineMs = 1500;

  // WINDOW is a window of ours that never maps; it owns the selection and receives replies.
  Clipboard(::Display* dpy, ::Window window);

  // Takes the selection with the text; TIME is the last event's time stamp.
  void Set(const std::string& cp1252, Time time);
  // Our own text when we own the selection, else the owner's, converted: at most
  // kPasteByteLimit bytes of it. "" when there is none, the owner refuses, or the whole of it
  // has not come within DEADLINE_MS (a paste given up takes nothing).
  std::string Get(Time time, int deadline_ms = kPasteDeadlineMs);

  // Called again and again while a paste waits for the owner, so that the program can keep
  // its windows painted meanwhile (input stays queued until the paste is over).
  void SetWhileWaiting(std::function<void()> work) { while_waiting_ = std::move(work); }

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

  using Deadline = std::chrono::steady_clock::time_point;

  void AnswerRequest(const XSelectionRequestEvent& req);
  bool ConvertTo(const XSelectionRequestEvent& req, Atom target, Atom property);
  void ContinueTransfer(::Window requestor, Atom property);
  bool WaitFor(int type, Atom property, Deadline deadline, XEvent& out);
  std::string ReadReply(Atom property, Deadline deadline, bool& ok);
  bool ReadPart(Atom property, std::string& data, Atom& type, int& format);
  void GiveUp();

  ::Display* dpy_;
  ::Window window_;
  Atom clipboard_, targets_, utf8_, text_, plain_utf8_, incr_, atom_;
  // Replies arrive in one of two properties: after a paste is given up the owner may still
  // write into its property, so the next paste uses the other one.
  Atom replies_[2] = {};
  int reply_index_ = 0;
  std::function<void()> while_waiting_;
  std::string owned_utf8_;  // what we offer while we own the selection
  bool owned_ = false;
  std::size_t chunk_limit_;
  std::map<std::pair<::Window, Atom>, Transfer> transfers_;
};

}  // namespace display::x11
