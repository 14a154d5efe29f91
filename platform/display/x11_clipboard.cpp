#include "display/x11_clipboard.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <chrono>

#include "gdi/cp1252.h"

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
  std::string cp = gdi::Utf8ToCp1252(utf8);
  for (char& c : cp)
    if (static_cast<unsigned char>(c) >= 0x80 && static_cast<unsigned char>(c) <= 0x9F) c = '?';
  return cp;
}

std::string Latin1ToUtf8(const std::string& latin1) {
  std::string out;
  for (char ch : latin1) {
    const unsigned char b = static_cast<unsigned char>(ch);
    if (b < 0x80) {
      out += ch;
    } else {
      out += char(0xC0 | (b >> 6));
      out += char(0x80 | (b & 0x3F));
    }
  }
  return out;
}

}  // namespace

Clipboard::Clipboard(::Display* dpy, ::Window window) : dpy_(dpy), window_(window) {
  clipboard_ = XInternAtom(dpy, "CLIPBOARD", False);
  targets_ = XInternAtom(dpy, "TARGETS", False);
  utf8_ = XInternAtom(dpy, "UTF8_STRING", False);
  text_ = XInternAtom(dpy, "TEXT", False);
  plain_utf8_ = XInternAtom(dpy, "text/plain;charset=utf-8", False);
  incr_ = XInternAtom(dpy, "INCR", False);
  reply_ = XInternAtom(dpy, "COINFOLD_SELECTION", False);
  atom_ = XA_ATOM;
  // A quarter of the largest request (counted in 4-byte units), the usual INCR threshold.
  long max = XExtendedMaxRequestSize(dpy);
  if (max == 0) max = XMaxRequestSize(dpy);
  chunk_limit_ = std::size_t(max);
  XSelectInput(dpy, window, PropertyChangeMask);
}

void Clipboard::Set(const std::string& cp1252, Time time) {
  owned_utf8_ = gdi::Cp1252ToUtf8(ToLinuxLines(cp1252));
  XSetSelectionOwner(dpy_, clipboard_, window_, time);
  owned_ = XGetSelectionOwner(dpy_, clipboard_) == window_;
  XFlush(dpy_);
}

bool Clipboard::HandleEvent(const XEvent& e) {
  switch (e.type) {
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

// Waits for an event of TYPE on our window (for PropertyNotify: a new value of PROPERTY),
// leaving all other events queued for the display's loop.
bool Clipboard::WaitFor(int type, Atom property, int timeout_ms, XEvent& out) {
  struct Want {
    int type;
    ::Window window;
    Atom property;
  } want{type, window_, property};
  auto match = [](::Display*, XEvent* e, XPointer arg) -> Bool {
    const Want* w = reinterpret_cast<const Want*>(arg);
    if (e->type != w->type || e->xany.window != w->window) return False;
    if (e->type == PropertyNotify)
      return e->xproperty.atom == w->property && e->xproperty.state == PropertyNewValue;
    return True;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    if (XCheckIfEvent(dpy_, &out, match, reinterpret_cast<XPointer>(&want))) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd pfd{ConnectionNumber(dpy_), POLLIN, 0};
    poll(&pfd, 1, int(std::min<long>(left.count(), 50)));
    XEventsQueued(dpy_, QueuedAfterReading);
  }
}

std::string Clipboard::ReadReply(Atom property, int timeout_ms, bool& ok) {
  ok = false;
  std::string data;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* bytes = nullptr;
  if (XGetWindowProperty(dpy_, window_, property, 0, 0x7FFFFFFF, True, AnyPropertyType, &type,
                         &format, &count, &after, &bytes) != Success)
    return data;
  if (type == incr_) {
    if (bytes) XFree(bytes);
    XFlush(dpy_);  // the delete above starts the transfer
    for (;;) {
      XEvent e;
      if (!WaitFor(PropertyNotify, property, timeout_ms, e)) return data;
      bytes = nullptr;
      if (XGetWindowProperty(dpy_, window_, property, 0, 0x7FFFFFFF, True, AnyPropertyType,
                             &type, &format, &count, &after, &bytes) != Success)
        return data;
      XFlush(dpy_);
      if (type == None) continue;  // a stale notice: the property is not there (yet)
      if (count == 0) {
        if (bytes) XFree(bytes);
        ok = true;
        return data;
      }
      data.append(reinterpret_cast<const char*>(bytes), count * std::size_t(format / 8));
      XFree(bytes);
    }
  }
  if (type != None && format == 8) {
    data.assign(reinterpret_cast<const char*>(bytes), count);
    ok = true;
  }
  if (bytes) XFree(bytes);
  return data;
}

std::string Clipboard::Get(Time time, int timeout_ms) {
  if (owned_ && XGetSelectionOwner(dpy_, clipboard_) == window_)
    return ToWindowsLines(gdi::Utf8ToCp1252(owned_utf8_));
  if (XGetSelectionOwner(dpy_, clipboard_) == None) return "";
  for (const Atom target : {utf8_, Atom(XA_STRING)}) {
    XDeleteProperty(dpy_, window_, reply_);
    XConvertSelection(dpy_, clipboard_, target, reply_, window_, time);
    XFlush(dpy_);
    XEvent e;
    if (!WaitFor(SelectionNotify, None, timeout_ms, e)) return "";
    if (e.xselection.property == None) continue;  // refused: try the next target
    bool ok = false;
    std::string data = ReadReply(reply_, timeout_ms, ok);
    if (!ok) return "";
    if (target == XA_STRING) data = Latin1ToUtf8(data);
    return ToWindowsLines(gdi::Utf8ToCp1252(data));
  }
  return "";
}

}  // namespace display::x11
