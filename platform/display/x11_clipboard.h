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
  // How long a paste holds the program waiting for another owner, too short for a person to
  // notice; a paste still coming after that goes on while the program takes input.
  static constexpr int kPasteHoldMs = 50;

  using Clock = std::chrono::steady_clock;

  // WINDOW is a window of ours that never maps; it owns the selection and receives replies.
  Clipboard(::Display* dpy, ::Window window);

  // Takes the selection with the text; TIME is the last event's time stamp.
  void Set(const std::string& cp1252, Time time);
  // The text for a paste: our own at once when we own the selection; otherwise the owner's,
  // converted, at most kPasteByteLimit bytes of it, "" when there is none or the owner
  // refuses. True with TEXT when that is settled within HOLD_MS. Otherwise false: the rest
  // comes through HandleEvent, and the text goes to the paste-done callback once complete, or
  // "" when the whole of it has not come within kPasteDeadlineMs (a paste given up takes
  // nothing). A new paste gives up one still coming (which reports "" then).
  bool RequestPaste(Time time, std::string& text, int hold_ms = kPasteHoldMs);
  // The same text, waiting for it up to DEADLINE_MS.
  std::string Get(Time time, int deadline_ms = kPasteDeadlineMs);

  // Where the text of a paste that went on in the background goes.
  void SetPasteDone(std::function<void(std::string)> done) { paste_done_ = std::move(done); }
  // When the paste going on in the background must be given up (Clock::time_point::max()
  // when there is none), and giving it up once that time has come: true when it did.
  Clock::time_point PasteDeadline() const;
  bool ExpirePaste(Clock::time_point now);

  // Called again and again while a paste holds the program, so that it can keep its windows
  // painted meanwhile (input stays queued for that short while).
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
  struct Incoming {  // a paste reading another owner's text
    bool active = false;
    bool background = false;  // its requester went on; the text goes to paste_done_
    Atom target = None;       // UTF8_STRING, then STRING when the owner refuses that
    Atom property = None;
    Time time = CurrentTime;
    bool incr = false;  // the owner sends the text in parts
    std::string data;
    Clock::time_point deadline;
    std::string result;  // once it is over ("" when it failed or was given up)
  };

  void AnswerRequest(const XSelectionRequestEvent& req);
  bool ConvertTo(const XSelectionRequestEvent& req, Atom target, Atom property);
  void ContinueTransfer(::Window requestor, Atom property);
  void StartPaste(Time time, Clock::time_point deadline);
  void AskOwner();
  static Bool IsPasteReply(::Display*, XEvent* e, XPointer self);
  void Advance(const XEvent& e);
  void AdvanceIncr();
  void Finish(bool ok, bool give_up);
  void WaitForPaste(Clock::time_point until);
  bool ReadPart(Atom& type, int& format);

  ::Display* dpy_;
  ::Window window_;
  Atom clipboard_, targets_, utf8_, text_, plain_utf8_, incr_, atom_;
  // Replies arrive in one of two properties: after a paste is given up the owner may still
  // write into its property, so the next paste uses the other one.
  Atom replies_[2] = {};
  int reply_index_ = 0;
  Incoming in_;
  std::function<void()> while_waiting_;
  std::function<void(std::string)> paste_done_;
  std::string owned_utf8_;  // what we offer while we own the selection
  bool owned_ = false;
  std::size_t chunk_limit_;
  std::map<std::pair<::Window, Atom>, Transfer> transfers_;
};

}  // namespace display::x11
