// The ATK objects: the application, one object per window (with the interfaces its role
// needs: text, editable text and value for entries, an action for buttons, selection for
// lists, window signals for frames and alerts), and the extras (list items, a box's text).
// Each answers from the tree's snapshot; what a screen reader asks to be done is queued on the
// tree and done after the dispatch.
#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <optional>

#include "display/x11_atspi_tree.h"

namespace display::atspi {

using win::AccessibleRole;
using win::HWND;

// Implements the virtual functions of ATK's object class and interfaces and registers the GObject
// types that carry them. The factories at the end pick a type by role and store the tree, the
// window and the extra index in the new object; ATK then calls the functions, which cast the
// object back, look up its node by window handle and read that node. Positions on the screen are
// asked of the host at the time of the call. Requests that change a window are checked against the
// node first and then queued with copies of what they need. Orphan cuts an object from its tree,
// after which it answers as a window that is gone.
struct CfObject {
  // Has to stay the first member: GObject uses one pointer both as the parent type and as this
  // one.
  AtkObject parent_instance;
  // Null until a factory sets it and again after Orphan, so it is checked before use, mostly
  // through NodeOf.
  Tree* tree;
  HWND hwnd;  // 0 for the application
  int extra;  // -1: the window itself; else the index among its extras
};
struct CfObjectClass {
  AtkObjectClass parent_class;
};
// Adds no fields, as do the button, list and window types below, so Cf() may cast any of them to
// CfObject.
struct CfEntry {
  CfObject parent_instance;
};
struct CfEntryClass {
  CfObjectClass parent_class;
};
struct CfButton {
  CfObject parent_instance;
};
struct CfButtonClass {
  CfObjectClass parent_class;
};
struct CfList {
  CfObject parent_instance;
};
struct CfListClass {
  CfObjectClass parent_class;
};
struct CfWindow {
  CfObject parent_instance;
};
struct CfWindowClass {
  CfObjectClass parent_class;
};
// Derives from AtkObject directly and not from CfObject, so Orphan has to tell the two apart
// before it clears the tree.
struct CfApp {
  AtkObject parent_instance;
  Tree* tree;
};
struct CfAppClass {
  AtkObjectClass parent_class;
};

namespace {

// ---- Shared helpers -------------------------------------------------------------------------

CfObject* Cf(gpointer p) { return reinterpret_cast<CfObject*>(p); }

// The node behind an object, or nullptr once the window is gone.
Node* NodeOf(gpointer p) {
  CfObject* o = Cf(p);
  return o->tree ? o->tree->Find(o->hwnd) : nullptr;
}

// The text of an extra, as a pointer into the node's snapshot and not a copy. The index is checked
// at every call because a reader can keep the object of an item after the list has become shorter.
const std::string* ExtraText(gpointer p) {
  Node* n = NodeOf(p);
  const int i = Cf(p)->extra;
  if (!n || i < 0 || std::size_t(i) >= n->now.extras.size()) return nullptr;
  return &n->now.extras[std::size_t(i)];
}

// There is no default label, so the compiler can point out a role added to the enum but not mapped
// here; until it is mapped it comes out as ATK_ROLE_UNKNOWN.
AtkRole RoleOf(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::Frame:
      return ATK_ROLE_FRAME;
    case AccessibleRole::Alert:
      return ATK_ROLE_ALERT;
    case AccessibleRole::Panel:
      return ATK_ROLE_PANEL;
    case AccessibleRole::Label:
      return ATK_ROLE_LABEL;
    case AccessibleRole::Entry:
      return ATK_ROLE_ENTRY;
    case AccessibleRole::PushButton:
      return ATK_ROLE_PUSH_BUTTON;
    case AccessibleRole::List:
      return ATK_ROLE_LIST;
    case AccessibleRole::Unknown:
      break;
  }
  return ATK_ROLE_UNKNOWN;
}

// ---- AtkObject ------------------------------------------------------------------------------

const gchar* ObjectName(AtkObject* a) {
  if (Cf(a)->extra >= 0) {
    const std::string* text = ExtraText(a);
    return text ? text->c_str() : nullptr;
  }
  Node* n = NodeOf(a);
  return n ? n->now.name.c_str() : nullptr;
}

const gchar* ObjectDescription(AtkObject* a) {
  Node* n = NodeOf(a);
  return n && Cf(a)->extra < 0 ? n->now.description.c_str() : nullptr;
}

// ATK's get_parent hands out a borrowed pointer, so no reference is taken here, unlike in
// ObjectChild. The parent of an extra is the object of the window it belongs to.
AtkObject* ObjectParent(AtkObject* a) {
  CfObject* o = Cf(a);
  if (!o->tree) return nullptr;
  if (o->extra >= 0) return o->tree->ObjectOf(o->hwnd);
  return o->tree->ParentObject(o->hwnd);
}

// Children are numbered with the extras first and the child windows after them; ObjectChild and
// ObjectIndex depend on the same order. Extras have no children themselves.
gint ObjectChildCount(AtkObject* a) {
  Node* n = NodeOf(a);
  if (!n || Cf(a)->extra >= 0) return 0;
  return gint(n->extras.size() + n->now.children.size());
}

AtkObject* ObjectChild(AtkObject* a, gint i) {
  Node* n = NodeOf(a);
  if (!n || Cf(a)->extra >= 0 || i < 0) return nullptr;
  AtkObject* child = nullptr;
  if (std::size_t(i) < n->extras.size()) {
    child = n->extras[std::size_t(i)];
  } else {
    // With 2 extras, child 3 is the child window at index 1.
    const std::size_t w = std::size_t(i) - n->extras.size();
    if (w >= n->now.children.size()) return nullptr;
    child = Cf(a)->tree->ObjectOf(n->now.children[w]);
  }
  // The caller of ref_child owns the reference it gets and releases it, so one is added for it.
  return child ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

gint ObjectIndex(AtkObject* a) {
  CfObject* o = Cf(a);
  if (!o->tree) return -1;
  // The extras come first among the children, so an extra's own index is also its index in the
  // parent.
  return o->extra >= 0 ? o->extra : o->tree->IndexInParent(o->hwnd);
}

AtkStateSet* ObjectStates(AtkObject* a) {
  AtkStateSet* set = atk_state_set_new();
  CfObject* o = Cf(a);
  Node* n = NodeOf(a);
  if (!n) {
    // A gone window reports this state alone, which tells a reader to drop the object.
    atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
    return set;
  }
  const Snapshot& s = n->now;
  // An extra shares these states with its window, as it has no window of its own to ask.
  if (s.enabled) {
    atk_state_set_add_state(set, ATK_STATE_ENABLED);
    atk_state_set_add_state(set, ATK_STATE_SENSITIVE);
  }
  if (s.visible) {
    atk_state_set_add_state(set, ATK_STATE_VISIBLE);
    atk_state_set_add_state(set, ATK_STATE_SHOWING);
  }
  if (o->extra >= 0) {
    if (s.facts.role == AccessibleRole::List) {
      atk_state_set_add_state(set, ATK_STATE_SELECTABLE);
      if (o->extra == s.selected) atk_state_set_add_state(set, ATK_STATE_SELECTED);
    }
    // Extras end here: focus, editing and activation belong to the window, even though the extra
    // holds the same handle.
    return set;
  }
  switch (s.facts.role) {
    case AccessibleRole::Entry:
      atk_state_set_add_state(set, ATK_STATE_FOCUSABLE);
      atk_state_set_add_state(set, ATK_STATE_SINGLE_LINE);
      atk_state_set_add_state(set, s.facts.read_only ? ATK_STATE_READ_ONLY : ATK_STATE_EDITABLE);
      break;
    case AccessibleRole::PushButton:
    case AccessibleRole::List:
      atk_state_set_add_state(set, ATK_STATE_FOCUSABLE);
      break;
    case AccessibleRole::Alert:
      atk_state_set_add_state(set, ATK_STATE_MODAL);
      // An alert is modal and can be active as well; a frame can only be active.
      [[fallthrough]];
    case AccessibleRole::Frame:
      if (s.active) atk_state_set_add_state(set, ATK_STATE_ACTIVE);
      break;
    default:
      break;
  }
  // Compared with the tree's record of the focus and not with a live Host::Focus().
  if (o->tree->FocusTold() == o->hwnd) atk_state_set_add_state(set, ATK_STATE_FOCUSED);
  return set;
}

void AddRelation(AtkRelationSet* set, Tree& tree, const std::vector<HWND>& targets,
                 AtkRelationType type) {
  std::vector<AtkObject*> objects;
  for (HWND t : targets)
    if (AtkObject* o = tree.ObjectOf(t)) objects.push_back(o);
  // A label that labels nothing gets no relation at all, not one with an empty target list.
  if (objects.empty()) return;
  AtkRelation* relation = atk_relation_new(objects.data(), gint(objects.size()), type);
  atk_relation_set_add(set, relation);
  // The set has taken its own reference, so the one from atk_relation_new is released.
  g_object_unref(relation);
}

AtkRelationSet* ObjectRelations(AtkObject* a) {
  AtkRelationSet* set = atk_relation_set_new();
  CfObject* o = Cf(a);
  Node* n = NodeOf(a);
  if (!n || o->extra >= 0) return set;
  // The two directions are answered separately: the labelled control names its label here, and the
  // label asks the tree for the controls it labels.
  if (n->now.facts.labelled_by)
    AddRelation(set, *o->tree, {n->now.facts.labelled_by}, ATK_RELATION_LABELLED_BY);
  if (n->now.facts.role == AccessibleRole::Label)
    AddRelation(set, *o->tree, o->tree->LabelsFor(o->hwnd), ATK_RELATION_LABEL_FOR);
  return set;
}

// ---- AtkComponent ---------------------------------------------------------------------------

// Where coordinates of TYPE count from, on the screen. ATK_XY_WINDOW: the client area of the
// object's top-level window. ATK_XY_PARENT: the top-left corner of the object's accessible
// parent (the list for one of its items, the window holding a control); a top-level window's
// parent is the application, which has no place of its own, so it counts from the screen's.
win::POINT Origin(CfObject* o, AtkCoordType type) {
  Host& host = o->tree->host();
  HWND from = 0;
  if (type == ATK_XY_WINDOW) {
    from = o->hwnd;
    // Host::Parent gives 0 for a top-level window, so the climb ends with that window in FROM.
    for (HWND p = host.Parent(from); p; p = host.Parent(p)) from = p;
  } else if (type == ATK_XY_PARENT) {
    AtkObject* parent = ObjectParent(&o->parent_instance);
    from = parent ? Cf(parent)->hwnd : 0;
  }
  // For ATK_XY_SCREEN neither branch above has run, so nothing is subtracted.
  if (!from) return {0, 0};
  const win::RECT r = host.ScreenRect(from);
  return {r.left, r.top};
}

// A rectangle on the screen in the coordinates asked for.
win::RECT InCoords(CfObject* o, const win::RECT& r, AtkCoordType type) {
  const win::POINT f = Origin(o, type);
  // With the origin at 100, 50, a box 110, 60, 150, 80 becomes 10, 10, 50, 30; its size does not
  // change.
  return {r.left - f.x, r.top - f.y, r.right - f.x, r.bottom - f.y};
}

// Turns edges into position and size. Callers may pass null for the parts they do not want.
void PutRect(const win::RECT& r, gint* x, gint* y, gint* w, gint* h) {
  if (x) *x = r.left;
  if (y) *y = r.top;
  if (w) *w = r.right - r.left;
  if (h) *h = r.bottom - r.top;
}

void ComponentExtents(AtkComponent* c, gint* x, gint* y, gint* w, gint* h, AtkCoordType type) {
  CfObject* o = Cf(c);
  // Stays all zero when the window is gone.
  win::RECT r{};
  if (Node* n = NodeOf(c)) {
    Host& host = o->tree->host();
    r = InCoords(o,
                 o->extra >= 0 && n->now.facts.role == AccessibleRole::List
                     ? host.ItemRect(o->hwnd, o->extra)
                     : host.ScreenRect(o->hwnd),
                 type);
  }
  PutRect(r, x, y, w, h);
}

gboolean ComponentGrabFocus(AtkComponent* c) {
  CfObject* o = Cf(c);
  if (!NodeOf(c) || o->extra >= 0) return FALSE;
  Tree* tree = o->tree;
  const HWND hwnd = o->hwnd;
  // The request holds the tree and the window handle, not the object, which may be released before
  // the request runs. TRUE therefore means that the request was queued, not that the focus has
  // moved. The other requests below work the same way.
  tree->Later([tree, hwnd] { tree->host().SetFocus(hwnd); });
  return TRUE;
}

// ---- AtkText (entries) -----------------------------------------------------------------------

const std::string* EntryText(gpointer p) {
  Node* n = NodeOf(p);
  return n ? &n->now.text : nullptr;
}

// Brings an offset into 0..SIZE: with a size of 5, -2 becomes 0 and 9 becomes 5.
gint Clamp(gint v, std::size_t size) {
  return v < 0 ? 0 : gint(std::min<std::size_t>(std::size_t(v), size));
}

// A copy of START..END in UTF-8, which the caller frees with g_free. A negative END means the end
// of the text: in "Amount 12", 7 and -1 give "12". An empty or reversed range and a gone window
// give an empty string, never nullptr.
gchar* Piece(gpointer p, gint start, gint end) {
  const std::string* t = EntryText(p);
  if (!t) return g_strdup("");
  const gint s = Clamp(start, t->size());
  const gint e = end < 0 ? gint(t->size()) : Clamp(end, t->size());
  if (e <= s) return g_strdup("");
  return g_strdup(Cf(p)->tree->host().ToUtf8(t->substr(std::size_t(s), std::size_t(e - s))).c_str());
}

gchar* TextGet(AtkText* t, gint start, gint end) { return Piece(t, start, end); }

gint TextCount(AtkText* t) {
  const std::string* text = EntryText(t);
  return text ? gint(text->size()) : 0;
}

gint TextCaret(AtkText* t) {
  Node* n = NodeOf(t);
  // A negative caret in the facts is reported as 0.
  return n ? std::max(0, n->now.facts.caret) : 0;
}

gunichar TextCharAt(AtkText* t, gint offset) {
  gchar* piece = Piece(t, offset, offset + 1);
  // At or past the end the piece is empty, and the answer is 0.
  const gunichar c = *piece ? g_utf8_get_char(piece) : 0;
  g_free(piece);
  return c;
}

// The piece of the text around OFFSET: one character, the word (a run of non-blanks), or the
// whole text, which is one line.
gchar* TextAround(AtkText* t, gint offset, AtkTextGranularity granularity, gint* start,
                  gint* end) {
  const std::string* text = EntryText(t);
  const gint size = text ? gint(text->size()) : 0;
  gint s = 0, e = size;
  // An offset at the very end is allowed, since the caret can stand there; asked for a character,
  // it gives an empty piece.
  const gint at = std::clamp<gint>(offset, 0, size);
  if (granularity == ATK_TEXT_GRANULARITY_CHAR) {
    s = at;
    e = std::min(size, at + 1);
  } else if (granularity == ATK_TEXT_GRANULARITY_WORD && text) {
    // In "pay 25 now", offset 5 moves the start back to 4 and the end on to 6, which is "25". On
    // the blank at offset 3 the start goes back to 0 and the end stays, so the word before it,
    // "pay", is the answer.
    s = at;
    while (s > 0 && (*text)[std::size_t(s - 1)] != ' ') --s;
    e = at;
    while (e < size && (*text)[std::size_t(e)] != ' ') ++e;
  }
  if (start) *start = s;
  if (end) *end = e;
  return Piece(t, s, e);
}

// The older form of the same question: its boundaries are mapped to granularities, with both word
// boundaries giving the same word. Sentence and line boundaries fall to the whole text.
gchar* TextAtOffset(AtkText* t, gint offset, AtkTextBoundary boundary, gint* start, gint* end) {
  const AtkTextGranularity g =
      boundary == ATK_TEXT_BOUNDARY_CHAR ? ATK_TEXT_GRANULARITY_CHAR
      : boundary == ATK_TEXT_BOUNDARY_WORD_START || boundary == ATK_TEXT_BOUNDARY_WORD_END
          ? ATK_TEXT_GRANULARITY_WORD
          : ATK_TEXT_GRANULARITY_LINE;
  return TextAround(t, offset, g, start, end);
}

// An edit field has at most one selection, and one whose ends are equal is just the caret and does
// not count.
gint TextSelections(AtkText* t) {
  Node* n = NodeOf(t);
  return n && n->now.sel_start != n->now.sel_end ? 1 : 0;
}

gchar* TextSelection(AtkText* t, gint i, gint* start, gint* end) {
  Node* n = NodeOf(t);
  const bool has = n && i == 0 && n->now.sel_start != n->now.sel_end;
  if (start) *start = has ? n->now.sel_start : 0;
  if (end) *end = has ? n->now.sel_end : 0;
  // Without a selection the answer is nullptr with both offsets 0, where Piece would give an empty
  // string.
  return has ? Piece(t, n->now.sel_start, n->now.sel_end) : nullptr;
}

// Moving the caret or the selection, as the reader asks.
gboolean SelectLater(gpointer p, gint start, gint end) {
  CfObject* o = Cf(p);
  if (!NodeOf(p)) return FALSE;
  Tree* tree = o->tree;
  const HWND hwnd = o->hwnd;
  tree->Later([tree, hwnd, start, end] { tree->host().Select(hwnd, start, end); });
  return TRUE;
}

// A caret is a selection whose two ends are the same.
gboolean TextSetCaret(AtkText* t, gint offset) { return SelectLater(t, offset, offset); }
// The field holds a single selection, so adding one replaces what was selected.
gboolean TextAddSelection(AtkText* t, gint start, gint end) { return SelectLater(t, start, end); }
gboolean TextSetSelection(AtkText* t, gint i, gint start, gint end) {
  return i == 0 && SelectLater(t, start, end);
}
gboolean TextRemoveSelection(AtkText* t, gint i) {
  // The selection collapses onto the caret, so the caret stays where it was.
  return i == 0 && SelectLater(t, TextCaret(t), TextCaret(t));
}

// What a text answers for a box it cannot give: at -1, -1 as ATK has it, and empty (ATK's
// wrapper would move a box of width -1 to x -2 and make it 1 wide).
constexpr win::RECT kNoBox{-1, -1, -1, -1};

// Where the field paints a character, as it says itself: a magnifier follows the caret with
// the box at the caret's offset, which at the end of the text is the caret's own box.
void TextCharExtents(AtkText* t, gint offset, gint* x, gint* y, gint* w, gint* h,
                     AtkCoordType type) {
  CfObject* o = Cf(t);
  win::RECT r{};
  // NodeOf comes first: it fails for an object without a tree, before the tree is used to reach
  // the host.
  const bool found = NodeOf(t) && o->tree->host().CharRect(o->hwnd, offset, r);
  PutRect(found ? InCoords(o, r, type) : kNoBox, x, y, w, h);
}

win::RECT Bound(const win::RECT& a, const win::RECT& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

// The boxes of START..END together, cut to the text (ATK's own answer would take in the empty
// boxes past its end), a line at a time: along a line the boxes run left to right, so its first
// and last character bound it, two questions a line where ATK's asks about every character.
void TextRangeExtents(AtkText* t, gint start, gint end, AtkCoordType type,
                      AtkTextRectangle* rect) {
  CfObject* o = Cf(t);
  const std::string* text = EntryText(t);
  if (!rect) return;
  const gint size = text ? gint(text->size()) : 0;
  // END is held at or above START, so a reversed range is empty. A negative END also gives an
  // empty range here; it does not mean the end of the text as it does in Piece.
  const gint s = std::clamp<gint>(start, 0, size), e = std::clamp<gint>(end, s, size);
  std::optional<win::RECT> all;
  // A line break counts as the last character of its line. For "ab\ncd" and 0..5, the first turn
  // asks about characters 0 and 2 and the second about 3 and 4.
  for (gint a = s, b = s; a < e; a = ++b) {
    while (b + 1 < e && (*text)[std::size_t(b)] != '\n') ++b;  // the line's last one
    win::RECT first{}, last{};
    // When the field cannot place a character the loop stops, and the lines bounded so far still
    // count; if there are none, the answer is kNoBox.
    if (!o->tree->host().CharRect(o->hwnd, a, first) ||
        !o->tree->host().CharRect(o->hwnd, b, last))
      break;
    all = all ? Bound(*all, Bound(first, last)) : Bound(first, last);
  }
  PutRect(all ? InCoords(o, *all, type) : kNoBox, &rect->x, &rect->y, &rect->width,
          &rect->height);
}

// The character under a point (a reader's mouse review), or -1 where the field paints none.
gint TextOffsetAtPoint(AtkText* t, gint x, gint y, AtkCoordType type) {
  CfObject* o = Cf(t);
  if (!NodeOf(t)) return -1;
  Host& host = o->tree->host();
  const win::POINT f = Origin(o, type);
  // Added in 64 bits, because the point comes from outside and a large one plus the origin could
  // overflow an int.
  const std::int64_t sx = std::int64_t{x} + f.x, sy = std::int64_t{y} + f.y;
  // Only a point inside the field is asked about, so every coordinate passed on is a small one.
  const win::RECT field = host.ScreenRect(o->hwnd);
  // The right and bottom edges lie just outside the field, so a point on them is not in it.
  if (sx < field.left || sx >= field.right || sy < field.top || sy >= field.bottom) return -1;
  return host.CharAt(o->hwnd, win::POINT{int(sx), int(sy)});
}

// ---- AtkEditableText (entries) ---------------------------------------------------------------

void ReplaceLater(gpointer p, gint start, gint end, const std::string& utf8) {
  Node* n = NodeOf(p);
  // A read-only field refuses edits here, for all three editing calls; they return nothing, so the
  // reader gets no answer about it.
  if (!n || n->now.facts.read_only) return;
  CfObject* o = Cf(p);
  Tree* tree = o->tree;
  const HWND hwnd = o->hwnd;
  // Converted at once and captured by value, since the caller's string need not last until the
  // request runs.
  const std::string text = tree->host().FromUtf8(utf8);
  const gint size = gint(n->now.text.size());
  const gint s = std::clamp<gint>(start, 0, size);
  // The range is fixed against the text as it is now. For a text of 5 characters, 0 and -1 become
  // 0..5, and 3 and 9 become 3..5.
  const gint e = end < 0 ? size : std::clamp<gint>(end, s, size);
  tree->Later([tree, hwnd, s, e, text] { tree->host().Replace(hwnd, s, e, text); });
}

void EditSetContents(AtkEditableText* t, const gchar* text) {
  ReplaceLater(t, 0, -1, text ? text : "");
}

void EditInsert(AtkEditableText* t, const gchar* text, gint length, gint* position) {
  if (!text || !position) return;
  // LENGTH counts bytes, and a negative one means that the text ends at its terminator. *POSITION
  // counts characters, so "é1" is 3 bytes long but moves the position on by 2.
  const std::string utf8 = length < 0 ? std::string(text) : std::string(text, std::size_t(length));
  ReplaceLater(t, *position, *position, utf8);
  *position += gint(g_utf8_strlen(utf8.c_str(), -1));
}

// Deleting is replacing with nothing; as in Piece, a negative END reaches to the end of the text.
void EditDelete(AtkEditableText* t, gint start, gint end) { ReplaceLater(t, start, end, ""); }

// ---- AtkValue (amount fields) ----------------------------------------------------------------

void ValueGetAndText(AtkValue* v, gdouble* value, gchar** text) {
  Node* n = NodeOf(v);
  if (value) *value = n ? n->now.facts.value : 0;
  // The text that goes with the number is the object's description, copied because the caller
  // frees it.
  if (text) *text = n ? g_strdup(n->now.description.c_str()) : nullptr;
}

// No limits are known, so the whole range of a double is given. The lower end is -DBL_MAX, as
// DBL_MIN is the smallest positive normal number. The caller frees the range.
AtkRange* ValueRange(AtkValue*) { return atk_range_new(-DBL_MAX, DBL_MAX, nullptr); }

void ValueCurrent(AtkValue* v, GValue* out) {
  // g_value_init needs a GValue that holds no type yet; the getter chooses the type, not the
  // caller.
  g_value_init(out, G_TYPE_DOUBLE);
  Node* n = NodeOf(v);
  g_value_set_double(out, n ? n->now.facts.value : 0);
}
void ValueMinimum(AtkValue*, GValue* out) {
  g_value_init(out, G_TYPE_DOUBLE);
  g_value_set_double(out, -DBL_MAX);
}
void ValueMaximum(AtkValue*, GValue* out) {
  g_value_init(out, G_TYPE_DOUBLE);
  g_value_set_double(out, DBL_MAX);
}

// ---- AtkAction (buttons) ---------------------------------------------------------------------

gint ActionCount(AtkAction*) { return 1; }
const gchar* ActionName(AtkAction*, gint i) { return i == 0 ? "click" : nullptr; }
gboolean ActionDo(AtkAction* a, gint i) {
  CfObject* o = Cf(a);
  Node* n = NodeOf(a);
  // A disabled button refuses the click, as it would one of the mouse.
  if (i != 0 || !n || !n->now.enabled) return FALSE;
  Tree* tree = o->tree;
  const HWND hwnd = o->hwnd;
  tree->Later([tree, hwnd] { tree->host().Click(hwnd); });
  return TRUE;
}

// ---- AtkSelection (lists) --------------------------------------------------------------------

gboolean SelectItemLater(gpointer p, gint index) {
  Node* n = NodeOf(p);
  if (!n || index >= gint(n->now.extras.size())) return FALSE;
  Tree* tree = Cf(p)->tree;
  const HWND hwnd = Cf(p)->hwnd;
  tree->Later([tree, hwnd, index] { tree->host().SelectItem(hwnd, index); });
  return TRUE;
}

gboolean SelectionAdd(AtkSelection* s, gint i) { return i >= 0 && SelectItemLater(s, i); }
gboolean SelectionClear(AtkSelection* s) { return SelectItemLater(s, -1); }
gboolean SelectionRemove(AtkSelection* s, gint i) { return i == 0 && SelectItemLater(s, -1); }
AtkObject* SelectionRef(AtkSelection* s, gint i) {
  Node* n = NodeOf(s);
  if (!n || i != 0 || n->now.selected < 0 || std::size_t(n->now.selected) >= n->extras.size())
    return nullptr;
  return ATK_OBJECT(g_object_ref(n->extras[std::size_t(n->now.selected)]));
}
gint SelectionCount(AtkSelection* s) {
  Node* n = NodeOf(s);
  return n && n->now.selected >= 0 ? 1 : 0;
}
gboolean SelectionIsSelected(AtkSelection* s, gint i) {
  Node* n = NodeOf(s);
  return n && i >= 0 && i == n->now.selected;
}

// ---- The application -------------------------------------------------------------------------

const gchar* AppName(AtkObject*) {
  const gchar* name = g_get_prgname();
  // glibc's name for the running program serves when GLib has not been given one.
  return name ? name : program_invocation_short_name;
}
gint AppChildCount(AtkObject* a) {
  CfApp* app = reinterpret_cast<CfApp*>(a);
  return app->tree ? gint(app->tree->TopLevels().size()) : 0;
}
AtkObject* AppChild(AtkObject* a, gint i) {
  CfApp* app = reinterpret_cast<CfApp*>(a);
  if (!app->tree || i < 0 || std::size_t(i) >= app->tree->TopLevels().size()) return nullptr;
  AtkObject* child = app->tree->ObjectOf(app->tree->TopLevels()[std::size_t(i)]);
  // As in ObjectChild, the caller owns the added reference.
  return child ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}
// The application is the root of the objects in this process, so it has no parent and no index in
// one.
AtkObject* AppParent(AtkObject*) { return nullptr; }
gint AppIndex(AtkObject*) { return -1; }

}  // namespace

}  // namespace display::atspi

// ---- GObject types --------------------------------------------------------------------------
// Outside any namespace: the GObject macros name functions after the type.
using display::atspi::CfApp;
using display::atspi::CfAppClass;
using display::atspi::CfButton;
using display::atspi::CfButtonClass;
using display::atspi::CfEntry;
using display::atspi::CfEntryClass;
using display::atspi::CfList;
using display::atspi::CfListClass;
using display::atspi::CfObject;
using display::atspi::CfObjectClass;
using display::atspi::CfWindow;
using display::atspi::CfWindowClass;

namespace {

// ATK's defaults stay in the slots not set here; its position, size and hit tests are worked out
// from get_extents.
void cf_object_component_init(AtkComponentIface* i) {
  i->get_extents = display::atspi::ComponentExtents;
  i->grab_focus = display::atspi::ComponentGrabFocus;
}
void cf_entry_text_init(AtkTextIface* i) {
  namespace a = display::atspi;
  i->get_text = a::TextGet;
  i->get_character_count = a::TextCount;
  i->get_caret_offset = a::TextCaret;
  i->set_caret_offset = a::TextSetCaret;
  i->get_character_at_offset = a::TextCharAt;
  i->get_string_at_offset = a::TextAround;
  i->get_text_at_offset = a::TextAtOffset;
  i->get_n_selections = a::TextSelections;
  i->get_selection = a::TextSelection;
  i->add_selection = a::TextAddSelection;
  i->set_selection = a::TextSetSelection;
  i->remove_selection = a::TextRemoveSelection;
  i->get_character_extents = a::TextCharExtents;
  i->get_offset_at_point = a::TextOffsetAtPoint;
  i->get_range_extents = a::TextRangeExtents;
}
void cf_entry_editable_init(AtkEditableTextIface* i) {
  i->set_text_contents = display::atspi::EditSetContents;
  i->insert_text = display::atspi::EditInsert;
  i->delete_text = display::atspi::EditDelete;
}
// No setter is filled in, so a reader can read the amount but has to change it through the
// editable text.
void cf_entry_value_init(AtkValueIface* i) {
  namespace a = display::atspi;
  i->get_value_and_text = a::ValueGetAndText;
  i->get_range = a::ValueRange;
  // ATK marks the older getters as deprecated in favour of get_value_and_text; both forms are
  // filled in, and these macros silence the warnings.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  i->get_current_value = a::ValueCurrent;
  i->get_minimum_value = a::ValueMinimum;
  i->get_maximum_value = a::ValueMaximum;
  G_GNUC_END_IGNORE_DEPRECATIONS
}
void cf_button_action_init(AtkActionIface* i) {
  i->get_n_actions = display::atspi::ActionCount;
  i->get_name = display::atspi::ActionName;
  // The name is not translated, so both slots share one function.
  i->get_localized_name = display::atspi::ActionName;
  i->do_action = display::atspi::ActionDo;
}
void cf_list_selection_init(AtkSelectionIface* i) {
  namespace a = display::atspi;
  i->add_selection = a::SelectionAdd;
  i->clear_selection = a::SelectionClear;
  i->remove_selection = a::SelectionRemove;
  i->ref_selection = a::SelectionRef;
  i->get_selection_count = a::SelectionCount;
  i->is_child_selected = a::SelectionIsSelected;
}
void cf_window_window_init(AtkWindowIface*) {}  // signals only

}  // namespace

// Each macro defines a get_type function that registers its type on first use. CfObject comes
// first because the four types after it name it as their parent, and they inherit its component
// interface.
G_DEFINE_TYPE_WITH_CODE(CfObject, cf_object, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, cf_object_component_init))
G_DEFINE_TYPE_WITH_CODE(CfEntry, cf_entry, cf_object_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, cf_entry_text_init)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_EDITABLE_TEXT, cf_entry_editable_init)
                                G_IMPLEMENT_INTERFACE(ATK_TYPE_VALUE, cf_entry_value_init))
G_DEFINE_TYPE_WITH_CODE(CfButton, cf_button, cf_object_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, cf_button_action_init))
G_DEFINE_TYPE_WITH_CODE(CfList, cf_list, cf_object_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_SELECTION, cf_list_selection_init))
G_DEFINE_TYPE_WITH_CODE(CfWindow, cf_window, cf_object_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_WINDOW, cf_window_window_init))
G_DEFINE_TYPE(CfApp, cf_app, ATK_TYPE_OBJECT)

static void cf_object_init(CfObject* o) {
  o->tree = nullptr;
  o->hwnd = 0;
  // GObject hands out zeroed memory, in which 0 would mean the first extra; NewWindowObject relies
  // on the -1 set here.
  o->extra = -1;
}
// GObject copies a parent's class structure into each derived class, so these overrides hold for
// entries, buttons, lists and windows too, and their own class functions can stay empty.
static void cf_object_class_init(CfObjectClass* k) {
  namespace a = display::atspi;
  AtkObjectClass* atk = ATK_OBJECT_CLASS(k);
  atk->get_name = a::ObjectName;
  atk->get_description = a::ObjectDescription;
  atk->get_parent = a::ObjectParent;
  atk->get_n_children = a::ObjectChildCount;
  atk->ref_child = a::ObjectChild;
  atk->get_index_in_parent = a::ObjectIndex;
  atk->ref_state_set = a::ObjectStates;
  atk->ref_relation_set = a::ObjectRelations;
}
static void cf_entry_init(CfEntry*) {}
static void cf_entry_class_init(CfEntryClass*) {}
static void cf_button_init(CfButton*) {}
static void cf_button_class_init(CfButtonClass*) {}
static void cf_list_init(CfList*) {}
static void cf_list_class_init(CfListClass*) {}
static void cf_window_init(CfWindow*) {}
static void cf_window_class_init(CfWindowClass*) {}
static void cf_app_init(CfApp* a) { a->tree = nullptr; }
static void cf_app_class_init(CfAppClass* k) {
  namespace a = display::atspi;
  AtkObjectClass* atk = ATK_OBJECT_CLASS(k);
  atk->get_name = a::AppName;
  atk->get_n_children = a::AppChildCount;
  atk->ref_child = a::AppChild;
  atk->get_parent = a::AppParent;
  atk->get_index_in_parent = a::AppIndex;
}

namespace display::atspi {

// The caller owns the new object. It keeps a plain pointer to the tree, so Orphan has to be called
// before the tree goes if anyone may still hold the object.
AtkObject* NewApplicationObject(Tree& tree) {
  auto* app = static_cast<CfApp*>(g_object_new(cf_app_get_type(), nullptr));
  app->tree = &tree;
  AtkObject* a = ATK_OBJECT(app);
  a->role = ATK_ROLE_APPLICATION;
  return a;
}

// The role decides the type, and with it the interfaces, once and for all: a GObject cannot change
// its type, so a window that takes on another role needs a new object. Panels, labels and unknown
// roles use the plain type.
AtkObject* NewWindowObject(Tree& tree, HWND hwnd, AccessibleRole role) {
  GType type = cf_object_get_type();
  switch (role) {
    case AccessibleRole::Entry:
      type = cf_entry_get_type();
      break;
    case AccessibleRole::PushButton:
      type = cf_button_get_type();
      break;
    case AccessibleRole::List:
      type = cf_list_get_type();
      break;
    case AccessibleRole::Frame:
    case AccessibleRole::Alert:
      type = cf_window_get_type();
      break;
    default:
      break;
  }
  auto* o = static_cast<CfObject*>(g_object_new(type, nullptr));
  o->tree = &tree;
  o->hwnd = hwnd;
  // Written to the field directly, which sends no change notification as atk_object_set_role
  // would.
  ATK_OBJECT(o)->role = RoleOf(role);
  return ATK_OBJECT(o);
}

// EXTRA has to be the object's position in its node's extras, because ObjectIndex, ExtraText and
// the test for the selected item all use it as an index.
AtkObject* NewExtraObject(Tree& tree, HWND hwnd, int extra, AccessibleRole parent_role) {
  auto* o = static_cast<CfObject*>(g_object_new(cf_object_get_type(), nullptr));
  o->tree = &tree;
  o->hwnd = hwnd;
  o->extra = extra;
  ATK_OBJECT(o)->role = parent_role == AccessibleRole::List ? ATK_ROLE_LIST_ITEM : ATK_ROLE_LABEL;
  return ATK_OBJECT(o);
}

// Releases no reference: a reader may hold the object longer than the window or the tree lives.
// With the tree cleared, NodeOf finds nothing, so the object reports itself defunct instead of
// following a dead pointer.
void Orphan(AtkObject* object) {
  if (G_TYPE_CHECK_INSTANCE_TYPE(object, cf_app_get_type()))
    reinterpret_cast<CfApp*>(object)->tree = nullptr;
  else
    Cf(object)->tree = nullptr;
}

}  // namespace display::atspi
