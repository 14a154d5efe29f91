// The text engine of the edit window: text, selection, a text limit and single-level undo.
// Key bindings live in the edit window above it; this knows nothing of keys or pixels.
//
// Positions are byte offsets. Line breaks are "\r\n" pairs and count as one step for the caret
// (no position lies between the two bytes).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace win::internal {

// The default text limit of an edit window: 30000 characters, what the 16-bit system's edit
// windows allow before the program sets its own limit.
inline constexpr std::size_t kDefaultEditLimit = 30000;
// The largest limit EM_LIMITTEXT can set (its 0 means this), the 16-bit edit buffer's size.
inline constexpr std::size_t kLargestEditLimit = 0xFFFF;

class EditText {
 public:
  const std::string& Text() const { return text_; }
  std::size_t Anchor() const { return anchor_; }
  std::size_t Caret() const { return caret_; }
  std::size_t SelStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
  std::size_t SelEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
  bool HasSelection() const { return anchor_ != caret_; }
  std::string SelectedText() const { return text_.substr(SelStart(), SelEnd() - SelStart()); }

  // Stores TEXT as a program sets it: caret at the start, no undo, not modified, no limit.
  void SetText(std::string_view text);
  // Selects from ANCHOR to CARET (clamped to the text, never inside a line break).
  void Select(std::size_t anchor, std::size_t caret);
  // Moves the caret; EXTEND keeps the anchor (Shift held), otherwise the selection collapses.
  void MoveCaret(std::size_t pos, bool extend);
  // Selects the word at POS (the word ending there when POS follows one), or the blanks there.
  void SelectWordAt(std::size_t pos);

  std::size_t Limit() const { return limit_; }
  void SetLimit(std::size_t limit) { limit_ = limit; }

  enum class Source { Typed, Pasted };
  struct Change {
    bool changed = false;
    bool hit_limit = false;  // some or all of the text did not fit
  };
  // Replaces the selection with S as the user does. Typed text that does not fit is refused
  // whole; pasted text is cut to what fits.
  Change Replace(std::string_view s, Source source);
  bool DeleteBackward();  // the selection, or the character before the caret
  bool DeleteForward();   // the selection, or the character after the caret
  bool DeleteSelection();

  bool CanUndo() const { return can_undo_; }
  // Swaps the text with the one before the last change (so a second undo redoes it).
  bool Undo();
  void EmptyUndo() {
    can_undo_ = false;
    run_ = Run::None;
  }
  bool Modified() const { return modified_; }
  void SetModified(bool m) { modified_ = m; }

  // Navigation.
  std::size_t Prev(std::size_t pos) const;  // one step left (a line break is one step)
  std::size_t Next(std::size_t pos) const;
  std::size_t WordLeft(std::size_t pos) const;   // start of this or the previous word
  std::size_t WordRight(std::size_t pos) const;  // start of the next word
  std::size_t LineStart(std::size_t pos) const;
  std::size_t LineEnd(std::size_t pos) const;  // before the line break

 private:
  enum class Run { None, Typing, Deleting };
  void Snapshot(Run run);
  void Splice(std::size_t from, std::size_t to, std::string_view s);
  std::size_t Snap(std::size_t pos) const;  // out of the middle of a "\r\n"

  std::string text_;
  std::size_t anchor_ = 0, caret_ = 0;
  std::size_t limit_ = kDefaultEditLimit;
  bool modified_ = false;

  bool can_undo_ = false;
  std::string undo_text_;
  std::size_t undo_anchor_ = 0, undo_caret_ = 0;
  Run run_ = Run::None;  // consecutive typing (or deleting) undoes as one change
  std::size_t run_pos_ = 0;
};

}  // namespace win::internal
