/*
 * Keeps an edit window's text as bytes with an anchor and a caret. The replace and delete calls
 * take a Snapshot before they Splice, so Undo can return to the state before the change; SetText
 * bypasses both. Positions from callers go through Snap before use. Moving the caret or selecting
 * ends the current run, so the next edit starts a new undo step.
 */
#include "win/edit_text.h"

#include <algorithm>

namespace win::internal {

namespace {
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
}  // namespace

// Past the end becomes the end, and the middle of a pair moves back before it: in "a\r\nb", 2
// becomes 1.
std::size_t EditText::Snap(std::size_t pos) const {
  pos = std::min(pos, text_.size());
  if (pos > 0 && pos < text_.size() && text_[pos - 1] == '\r' && text_[pos] == '\n') --pos;
  return pos;
}

void EditText::SetText(std::string_view text) {
  text_.assign(text);
  anchor_ = caret_ = 0;
  modified_ = false;
  EmptyUndo();
}

void EditText::Select(std::size_t anchor, std::size_t caret) {
  anchor_ = Snap(anchor);
  caret_ = Snap(caret);
  run_ = Run::None;
}

void EditText::MoveCaret(std::size_t pos, bool extend) {
  caret_ = Snap(pos);
  if (!extend) anchor_ = caret_;
  run_ = Run::None;
}

void EditText::SelectWordAt(std::size_t pos) {
  pos = Snap(pos);
  const std::size_t n = text_.size();
  auto line_break = [&](std::size_t i) { return text_[i] == '\r' || text_[i] == '\n'; };
  // Step back onto the word that ends here: in "ab cd", 2 selects "ab".
  if (pos > 0 && (pos == n || line_break(pos) || (IsBlank(text_[pos]) && !IsBlank(text_[pos - 1]))))
    --pos;
  if (pos >= n || line_break(pos)) return Select(pos, pos);
  // A word, or the spaces between words; neither reaches over a line break.
  auto same = [&, blank = IsBlank(text_[pos])](std::size_t i) {
    return !line_break(i) && IsBlank(text_[i]) == blank;
  };
  std::size_t start = pos, end = pos + 1;
  while (start > 0 && same(start - 1)) --start;
  while (end < n && same(end)) ++end;
  Select(start, end);
}

// Must run before the text changes. Typing three letters in a row keeps the snapshot from before
// the first, so one Undo removes all three.
void EditText::Snapshot(Run run) {
  // A run of typing (or of deleting) continuing where it left off keeps its first snapshot.
  bool continues = run != Run::None && run_ == run && caret_ == run_pos_ && !HasSelection();
  if (!continues) {
    undo_text_ = text_;
    undo_anchor_ = anchor_;
    undo_caret_ = caret_;
    can_undo_ = true;
  }
  run_ = run;
}

// Offsets are used as given, so callers pass ones in range and outside a pair.
void EditText::Splice(std::size_t from, std::size_t to, std::string_view s) {
  text_.replace(from, to - from, s);
  anchor_ = caret_ = from + s.size();
  modified_ = true;
}

EditText::Change EditText::Replace(std::string_view s, Source source) {
  Change ch;
  std::size_t from = SelStart(), to = SelEnd();
  std::size_t kept = text_.size() - (to - from);
  // Selected bytes count as free: a limit of 10 with 10 bytes, 3 of them selected, leaves room for
  // 3. Text already over the limit gives 0 instead of wrapping round.
  std::size_t room = kept < limit_ ? limit_ - kept : 0;
  if (s.size() > room) {
    ch.hit_limit = true;
    if (source == Source::Typed) return ch;
    s = s.substr(0, room);
    if (!s.empty() && s.back() == '\r') s.remove_suffix(1);  // never half a line break
  }
  // Nothing to insert or remove leaves the undo state and modified flag alone; an empty S over a
  // selection still deletes it.
  if (s.empty() && from == to) return ch;
  Snapshot(source == Source::Typed && s.size() == 1 ? Run::Typing : Run::None);
  Splice(from, to, s);
  run_pos_ = caret_;
  ch.changed = true;
  return ch;
}

bool EditText::DeleteSelection() {
  if (!HasSelection()) return false;
  Snapshot(Run::None);
  Splice(SelStart(), SelEnd(), {});
  return true;
}

bool EditText::DeleteBackward() {
  if (HasSelection()) return DeleteSelection();
  if (caret_ == 0) return false;
  Snapshot(Run::Deleting);
  Splice(Prev(caret_), caret_, {});
  // The next backspace continues the run only if the caret is still here.
  run_pos_ = caret_;
  return true;
}

bool EditText::DeleteForward() {
  if (HasSelection()) return DeleteSelection();
  if (caret_ >= text_.size()) return false;
  // Each forward delete is its own undo step, unlike backspaces.
  Snapshot(Run::None);
  std::size_t at = caret_;
  Splice(at, Next(at), {});
  return true;
}

bool EditText::Undo() {
  if (!can_undo_) return false;
  std::swap(text_, undo_text_);
  std::size_t a = undo_anchor_, c = undo_caret_;
  undo_anchor_ = anchor_;
  undo_caret_ = caret_;
  // Snap measures against text_, so this must follow the swap.
  anchor_ = Snap(a);
  caret_ = Snap(c);
  modified_ = true;
  run_ = Run::None;
  return true;
}

// Inverse of Next across a line break: in "a\r\nb", Prev(3) is 1 and Next(1) is 3.
std::size_t EditText::Prev(std::size_t pos) const {
  pos = Snap(pos);
  if (pos == 0) return 0;
  if (pos >= 2 && text_[pos - 2] == '\r' && text_[pos - 1] == '\n') return pos - 2;
  return pos - 1;
}

std::size_t EditText::Next(std::size_t pos) const {
  pos = Snap(pos);
  if (pos >= text_.size()) return text_.size();
  if (text_[pos] == '\r' && pos + 1 < text_.size() && text_[pos + 1] == '\n') return pos + 2;
  return pos + 1;
}

// Skips blanks, then the word: in "ab cd", 5 gives 3 and 3 gives 0. Line breaks count as blanks,
// so it crosses lines.
std::size_t EditText::WordLeft(std::size_t pos) const {
  pos = Snap(pos);
  while (pos > 0 && IsBlank(text_[pos - 1])) --pos;
  while (pos > 0 && !IsBlank(text_[pos - 1])) --pos;
  return pos;
}

std::size_t EditText::WordRight(std::size_t pos) const {
  pos = Snap(pos);
  std::size_t n = text_.size();
  while (pos < n && !IsBlank(text_[pos])) ++pos;
  while (pos < n && IsBlank(text_[pos])) ++pos;
  return pos;
}

// Only a full "\r\n" ends a line; a lone '\n' is passed over.
std::size_t EditText::LineStart(std::size_t pos) const {
  pos = Snap(pos);
  while (pos > 0 && !(pos >= 2 && text_[pos - 2] == '\r' && text_[pos - 1] == '\n')) --pos;
  return pos;
}

std::size_t EditText::LineEnd(std::size_t pos) const {
  pos = Snap(pos);
  std::size_t n = text_.size();
  while (pos < n && !(text_[pos] == '\r' && pos + 1 < n && text_[pos + 1] == '\n')) ++pos;
  return pos;
}

}  // namespace win::internal
