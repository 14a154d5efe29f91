#include "display/x11_clipboard.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <chrono>

#include "rtl/cp1252.h"

namespace display::x11 {
namespace {

std::string ToLinuxLines(const std::string& cp1252) {
  std::string out;
  out.reserve(cp1252.size());
  for (std::size_t i = 0; i < cp1252.size(); ++i) {
    if (cp1252[i] == '\r' && i + 1 < cp1252.size() && cp1252[i + 1] == '\n') continue;
    out += cp1252[i];
  }
  return out;
}

std::string ToWindowsLines(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

// ISO-8859-1 for the old STRING target: Windows-1252's extra characters become '?'.
std::string Utf8ToLatin1(const std::string& utf8) {
  std::string cp = rtl::Utf8ToCp1252(utf8);
  for (char& c : cp)
    if (static_cast<unsigned char>(c) >= 0x80 && static_cast<unsigned char>(c) <= 0x9F) c = '?';
  return cp;
}

std::string Latin1ToUtf8(const std::string& latin1) {
  std::string out;
  for (char ch : latin1) rtl::AppendUtf8(out, static_cast<unsigned char>(ch));
  return out;
}

// Cuts a trailing UTF-8 sequence that lost its end when a paste was cut at the byte limit.
void DropPartialUtf8(std::string& utf8) {
  utf8.resize(rtl::Utf8LengthWithoutCutEnd(utf8));
}

}  // namespace

Clipboard::Clipboard(::Display* dpy, ::Window window) : dpy_(dpy), window_(window) {
  clipboard_ = XInternAtom(dpy, "CLIPBOARD", False);
  targets_ = XInternAtom(dpy, "TARGETS", False);
  utf8_ = XInternAtom(dpy, "UTF8_STRING", False);
  text_ = XInternAtom(dpy, "TEXT", False);
  plain_utf8_ = XInternAtom(dpy, "text/plain;charset=utf-8", False);
  incr_ = XInternAtom(dpy, "INCR", False);
  replies_[0] = XInternAtom(dpy, "COINFOLD_SELECTION", False);
  replies_[1] = XInternAtom(dpy, "COINFOLD_SELECTION_2", False);
  atom_ = XA_ATOM;
  // A quarter of the largest request (counted in 4-byte units), the usual INCR threshold.
  long max = XExtendedMaxRequestSize(dpy);
  if (max == 0) max = XMaxRequestSize(dpy);
  chunk_limit_ = std::size_t(max);
  XSelectInput(dpy, window, PropertyChangeMask);
}

void Clipboard::Set(const std::string& cp1252, Time time) {
  owned_utf8_ = rtl::Cp1252ToUtf8(ToLinuxLines(cp1252));
  XSetSelectionOwner(dpy_, clipboard_, window_, time);
  owned_ = XGetSelectionOwner(dpy_, clipboard_) == window_;
  XFlush(dpy_);
}

bool Clipboard::HandleEvent(const XEvent& e) {
  XEvent copy = e;
  if (IsPasteReply(dpy_, &copy, reinterpret_cast<XPointer>(this))) {
    Advance(e);
    return true;
  }
  switch (e.type) {
    case SelectionNotify:  // the answer to a paste that is over
      return e.xselection.requestor == window_;
    case SelectionRequest:
      if (e.xselectionrequest.owner != window_) return false;
      AnswerRequest(e.xselectionrequest);
      return true;
    case SelectionClear:
      if (e.xselectionclear.window != window_) return false;
      if (e.xselectionclear.selection == clipboard_) {
        owned_ = false;
        owned_utf8_.clear();
      }
      return true;
    case PropertyNotify:
      if (e.xproperty.state == PropertyDelete &&
          transfers_.count({e.xproperty.window, e.xproperty.atom})) {
        ContinueTransfer(e.xproperty.window, e.xproperty.atom);
        return true;
      }
      return false;
    default:
      return false;
  }
}

bool Clipboard::ConvertTo(const XSelectionRequestEvent& req, Atom target, Atom property) {
  if (target == targets_) {
    const Atom offered[] = {targets_, utf8_, plain_utf8_, text_, XA_STRING};
    XChangeProperty(dpy_, req.requestor, property, atom_, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(offered), 5);
    return true;
  }
  std::string data;
  Atom type = target;
  if (target == utf8_ || target == plain_utf8_ || target == text_) {
    data = owned_utf8_;
    if (target == text_) type = utf8_;
  } else if (target == XA_STRING) {
    data = Utf8ToLatin1(owned_utf8_);
  } else {
    return false;
  }
  if (data.size() > chunk_limit_) {
    // Large data: announce INCR, then send chunks each time the requestor deletes the property.
    XSelectInput(dpy_, req.requestor, PropertyChangeMask);
    const long size = long(data.size());
    XChangeProperty(dpy_, req.requestor, property, incr_, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&size), 1);
    transfers_[{req.requestor, property}] = Transfer{std::move(data), 0, type};
    return true;
  }
  XChangeProperty(dpy_, req.requestor, property, type, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
  return true;
}

void Clipboard::AnswerRequest(const XSelectionRequestEvent& req) {
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.display = req.display;
  reply.requestor = req.requestor;
  reply.selection = req.selection;
  reply.target = req.target;
  reply.time = req.time;
  // Obsolete clients give no property: use the target's name, as the conventions say.
  const Atom property = req.property == None ? req.target : req.property;
  reply.property = None;
  if (req.selection == clipboard_ && owned_ && ConvertTo(req, req.target, property))
    reply.property = property;
  XSendEvent(dpy_, req.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
  XFlush(dpy_);
}

void Clipboard::ContinueTransfer(::Window requestor, Atom property) {
  auto it = transfers_.find({requestor, property});
  Transfer& t = it->second;
  const std::size_t n = std::min(chunk_limit_, t.data.size() - t.offset);
  XChangeProperty(dpy_, requestor, property, t.type, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(t.data.data() + t.offset), int(n));
  t.offset += n;
  if (n == 0) {  // the zero-length chunk that ends the transfer has gone out
    transfers_.erase(it);
    XSelectInput(dpy_, requestor, NoEventMask);
  }
  XFlush(dpy_);
}

// The reply the paste going on waits for: the owner's answer to the conversion (a refusal, or
// a late answer to a paste given up before, names none or that paste's property), then each
// new value of the property while the owner sends parts. Called by XCheckIfEvent, so it asks
// the server nothing.
Bool Clipboard::IsPasteReply(::Display*, XEvent* e, XPointer self) {
  const Incoming& in = reinterpret_cast<const Clipboard*>(self)->in_;
  const ::Window window = reinterpret_cast<const Clipboard*>(self)->window_;
  if (!in.active || e->xany.window != window) return False;
  if (e->type == SelectionNotify)
    return !in.incr && (e->xselection.property == None || e->xselection.property == in.property);
  return e->type == PropertyNotify && in.incr && e->xproperty.atom == in.property &&
         e->xproperty.state == PropertyNewValue;
}

// Adds the reply property to the paste's text, up to kPasteByteLimit in all, deleting it
// (which asks an INCR owner for the next part). False when the request fails.
bool Clipboard::ReadPart(Atom& type, int& format) {
  std::string& data = in_.data;
  const std::size_t room = kPasteByteLimit - std::min(kPasteByteLimit, data.size());
  unsigned long count = 0, after = 0;
  unsigned char* bytes = nullptr;
  // Lengths are in 32-bit units; one more than the room tells us that there was more. The
  // server deletes the property in the same request when all of it was read (a separate
  // delete could remove a part the owner wrote meanwhile); a part cut at the limit is
  // deleted here, and the paste ends with it.
  if (XGetWindowProperty(dpy_, window_, in_.property, 0, long(room / 4 + 1), True,
                         AnyPropertyType, &type, &format, &count, &after, &bytes) != Success)
    return false;
  if (after > 0) XDeleteProperty(dpy_, window_, in_.property);
  XFlush(dpy_);
  if (type != None && type != incr_ && format == 8 && bytes)
    data.append(reinterpret_cast<const char*>(bytes), std::min(room, std::size_t(count)));
  if (bytes) XFree(bytes);
  return true;
}

void Clipboard::AskOwner() {
  XDeleteProperty(dpy_, window_, in_.property);
  XConvertSelection(dpy_, clipboard_, in_.target, in_.property, window_, in_.time);
  XFlush(dpy_);
}

void Clipboard::StartPaste(Time time, Clock::time_point deadline) {
  if (in_.active) Finish(false, true);
  in_ = Incoming{};
  in_.active = true;
  in_.target = utf8_;
  in_.property = replies_[reply_index_];
  in_.time = time;
  in_.deadline = deadline;
  AskOwner();
}

// Ends the paste: with its text when OK, else with nothing. GIVE_UP: the owner may still write
// into the property, so the next paste uses the other one.
void Clipboard::Finish(bool ok, bool give_up) {
  if (give_up) reply_index_ ^= 1;
  std::string text;
  if (ok) {
    if (in_.data.size() >= kPasteByteLimit) DropPartialUtf8(in_.data);
    if (in_.target == XA_STRING) in_.data = Latin1ToUtf8(in_.data);
    text = ToWindowsLines(rtl::Utf8ToCp1252(in_.data));
  }
  in_.active = false;
  in_.data.clear();
  if (in_.background) {
    in_.background = false;
    if (paste_done_) paste_done_(std::move(text));
  } else {
    in_.result = std::move(text);
  }
}

// One reply (IsPasteReply) to the paste going on.
void Clipboard::Advance(const XEvent& e) {
  if (e.type != SelectionNotify) return AdvanceIncr();
  if (e.xselection.property == None) {  // refused
    if (in_.target == XA_STRING) return Finish(false, false);
    in_.target = XA_STRING;  // the old target, in Latin-1
    return AskOwner();
  }
  Atom type = None;
  int format = 0;
  if (!ReadPart(type, format) || type == None) return Finish(false, true);
  if (type == incr_) {
    in_.incr = true;  // each part comes as a new value of the property
    return;
  }
  Finish(format == 8, format != 8);
}

void Clipboard::AdvanceIncr() {
  const std::size_t before = in_.data.size();
  Atom type = None;
  int format = 0;
  if (!ReadPart(type, format)) return Finish(false, true);
  if (type == None) return;  // a stale notice: the property is not there (yet)
  // Enough for any edit window: the rest of the transfer is not waited for.
  if (in_.data.size() >= kPasteByteLimit) return Finish(true, true);
  if (in_.data.size() == before) Finish(true, false);  // the empty part that ends it
}

// Handles the paste's replies until it is over or UNTIL (at the latest its deadline), leaving
// all other events queued for the display's loop.
void Clipboard::WaitForPaste(Clock::time_point until) {
  until = std::min(until, in_.deadline);
  while (in_.active) {
    XEvent e;
    if (XCheckIfEvent(dpy_, &e, IsPasteReply, reinterpret_cast<XPointer>(this))) {
      Advance(e);
      continue;
    }
    if (while_waiting_) while_waiting_();
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) break;
    pollfd pfd{ConnectionNumber(dpy_), POLLIN, 0};
    poll(&pfd, 1, int(std::min<long>(left, 20)));
    XEventsQueued(dpy_, QueuedAfterReading);
  }
  if (in_.active && Clock::now() >= in_.deadline) Finish(false, true);
}

bool Clipboard::RequestPaste(Time time, std::string& text, int hold_ms) {
  const ::Window owner = XGetSelectionOwner(dpy_, clipboard_);
  const bool ours = owned_ && owner == window_;
  if (ours || owner == None) {
    if (in_.active) Finish(false, true);  // a paste still coming is replaced by this one
    text = ours ? ToWindowsLines(rtl::Utf8ToCp1252(owned_utf8_)) : "";
    return true;
  }
  const auto now = Clock::now();
  StartPaste(time, now + std::chrono::milliseconds(kPasteDeadlineMs));
  WaitForPaste(now + std::chrono::milliseconds(hold_ms));
  if (in_.active) {
    in_.background = true;
    return false;
  }
  text = std::move(in_.result);
  return true;
}

std::string Clipboard::Get(Time time, int deadline_ms) {
  std::string text;
  if (RequestPaste(time, text, 0)) return text;
  in_.background = false;
  in_.deadline = Clock::now() + std::chrono::milliseconds(deadline_ms);
  WaitForPaste(in_.deadline);
  return std::move(in_.result);
}

Clipboard::Clock::time_point Clipboard::PasteDeadline() const {
  return in_.active && in_.background ? in_.deadline : Clock::time_point::max();
}

bool Clipboard::ExpirePaste(Clock::time_point now) {
  if (!in_.active || !in_.background || now < in_.deadline) return false;
  Finish(false, true);
  return true;
}

}  // namespace display::x11
