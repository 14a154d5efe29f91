// The tree of accessible objects and its refresh: each difference from what was last told
// becomes the ATK signal that the AT-SPI bridge turns into an event on the bus.
#include "display/x11_atspi_tree.h"

#include <algorithm>

namespace display::atspi {

using win::AccessibleRole;
using win::HWND;

namespace {

// The roles for which Announce tells activation; a change of the active flag on other roles stays
// silent.
bool IsWindowRole(AccessibleRole role) {
  return role == AccessibleRole::Frame || role == AccessibleRole::Alert;
}

void NotifyState(AtkObject* object, AtkStateType state, bool value) {
  atk_object_notify_state_change(object, state, value ? TRUE : FALSE);
}

}  // namespace

// Members are built in declaration order, so nodes_ and top_levels_ do not exist yet while
// NewApplicationObject runs: it may keep the reference but must not ask the tree for windows.
Tree::Tree(Host& host) : host_(host), root_(NewApplicationObject(*this)) {}

Tree::~Tree() {
  // Drop erases from nodes_, which would invalidate an iterator of a loop over the map, so the
  // handles are collected first.
  std::vector<HWND> all;
  for (auto& [hwnd, node] : nodes_) all.push_back(hwnd);
  for (HWND hwnd : all) Drop(hwnd);
  Orphan(root_);
  g_object_unref(root_);
}

// PARENT is handed in rather than asked for: Get takes it from the host once, and Refresh passes
// the recorded one on, so a node keeps its first parent.
Snapshot Tree::Take(HWND hwnd, HWND parent) {
  Snapshot s;
  s.facts = host_.Facts(hwnd);
  s.name = host_.ToUtf8(s.facts.name);
  s.description = host_.ToUtf8(s.facts.description);
  s.parent = parent;
  s.visible = host_.Visible(hwnd);
  s.enabled = host_.Enabled(hwnd);
  s.active = host_.Active() == hwnd;
  s.children = host_.Children(hwnd);
  // Other roles keep the defaults (empty text and extras, selected -1), so Announce finds no
  // difference in those fields for them.
  switch (s.facts.role) {
    case AccessibleRole::Entry:
      s.text = host_.Text(hwnd);
      host_.Selection(hwnd, s.sel_start, s.sel_end);
      break;
    case AccessibleRole::List:
      s.extras = host_.Items(hwnd, s.selected);
      for (std::string& item : s.extras) item = host_.ToUtf8(item);
      break;
    case AccessibleRole::Alert:
      s.extras = {s.description};  // the box's text, read as a label inside it
      break;
    default:
      break;
  }
  return s;
}

Node* Tree::Find(HWND hwnd) {
  auto it = nodes_.find(hwnd);
  return it == nodes_.end() ? nullptr : &it->second;
}

// A node already in the map is returned without asking whether its window still lives; a dead
// window's node stays reachable until Refresh drops it.
Node* Tree::Get(HWND hwnd) {
  if (Node* node = Find(hwnd)) return node;
  if (!hwnd || !host_.Alive(hwnd)) return nullptr;
  // References into a std::map survive the insertion of other nodes, so callers may hold one node
  // while Get makes another.
  Node& node = nodes_[hwnd];
  node.now = Take(hwnd, host_.Parent(hwnd));
  node.object = NewWindowObject(*this, hwnd, node.now.facts.role);
  RebuildExtras(hwnd, node, 0);
  return &node;
}

AtkObject* Tree::ObjectOf(HWND hwnd) {
  Node* node = Get(hwnd);
  return node ? node->object : nullptr;
}

AtkObject* Tree::ParentObject(HWND hwnd) {
  Node* node = Find(hwnd);
  if (!node) return nullptr;
  if (!node->now.parent) return root_;
  return ObjectOf(node->now.parent);
}

int Tree::IndexInParent(HWND hwnd) {
  Node* node = Find(hwnd);
  if (!node) return -1;
  if (!node->now.parent) {
    auto it = std::find(top_levels_.begin(), top_levels_.end(), hwnd);
    return it == top_levels_.end() ? -1 : int(it - top_levels_.begin());
  }
  Node* parent = Get(node->now.parent);
  if (!parent) return -1;
  const auto& siblings = parent->now.children;
  auto it = std::find(siblings.begin(), siblings.end(), hwnd);
  // A window's extras come before its child windows: with 3 extras, the child window at position 1
  // has index 4.
  return it == siblings.end() ? -1 : int(parent->extras.size()) + int(it - siblings.begin());
}

// HWND is the label here: the result holds the children of its parent whose labelled_by names it.
std::vector<HWND> Tree::LabelsFor(HWND hwnd) {
  std::vector<HWND> named;
  Node* label = Find(hwnd);
  Node* parent = label && label->now.parent ? Get(label->now.parent) : nullptr;
  if (!parent) return named;
  for (HWND sibling : std::vector<HWND>(parent->now.children))
    if (Node* n = Get(sibling); n && n->now.facts.labelled_by == hwnd) named.push_back(sibling);
  return named;
}

bool Tree::RunRequests() {
  if (requests_.empty()) return false;
  std::vector<std::function<void()>> run;
  // Swapping leaves requests_ empty, so a request that queues another one does not disturb the
  // loop; the new one waits for the next call.
  run.swap(requests_);
  for (auto& request : run) request();
  return true;
}

// The extras' objects from index TOLD on are made anew (those before it were kept).
void Tree::RebuildExtras(HWND hwnd, Node& node, std::size_t told) {
  // Object i must stand for string i, so TOLD has to equal the number of objects already in
  // node.extras.
  for (std::size_t i = told; i < node.now.extras.size(); ++i)
    node.extras.push_back(NewExtraObject(*this, hwnd, int(i), node.now.facts.role));
}

// EXTRAS_BEFORE shifts the indexes past the parent's extras. With 3 extras, going from {A, B, C}
// to {A, D} tells C removed at 5, B removed at 4, then D added at 4.
void Tree::AnnounceChildren(AtkObject* parent, std::size_t extras_before,
                            const std::vector<HWND>& before, const std::vector<HWND>& now) {
  // Children that went, from the last so that each index is still right when it is told.
  for (std::size_t i = before.size(); i-- > 0;)
    if (std::find(now.begin(), now.end(), before[i]) == now.end()) {
      // Find, not Get: a window that went must not be given a new object just to announce its
      // removal.
      Node* gone = Find(before[i]);
      g_signal_emit_by_name(parent, "children-changed::remove", guint(extras_before + i),
                            gone ? gone->object : nullptr);
    }
  for (std::size_t i = 0; i < now.size(); ++i)
    if (std::find(before.begin(), before.end(), now[i]) == before.end())
      if (AtkObject* child = ObjectOf(now[i]))
        g_signal_emit_by_name(parent, "children-changed::add", guint(extras_before + i), child);
}

// node.now already holds the new snapshot. Signals run their handlers at once, so a handler that
// asks the tree gets the new values.
void Tree::Announce(HWND hwnd, Node& node, const Snapshot& before) {
  const Snapshot& now = node.now;
  AtkObject* o = node.object;
  if (now.name != before.name) g_object_notify(G_OBJECT(o), "accessible-name");
  if (now.description != before.description)
    g_object_notify(G_OBJECT(o), "accessible-description");
  if (now.facts.has_value && now.facts.value != before.facts.value)
    g_object_notify(G_OBJECT(o), "accessible-value");
  if (now.visible != before.visible) {
    NotifyState(o, ATK_STATE_VISIBLE, now.visible);
    NotifyState(o, ATK_STATE_SHOWING, now.visible);
  }
  if (now.enabled != before.enabled) {
    NotifyState(o, ATK_STATE_ENABLED, now.enabled);
    NotifyState(o, ATK_STATE_SENSITIVE, now.enabled);
  }
  if (now.facts.role == AccessibleRole::Entry && now.facts.read_only != before.facts.read_only) {
    NotifyState(o, ATK_STATE_READ_ONLY, now.facts.read_only);
    NotifyState(o, ATK_STATE_EDITABLE, !now.facts.read_only);
  }
  if (IsWindowRole(now.facts.role) && now.active != before.active) {
    NotifyState(o, ATK_STATE_ACTIVE, now.active);
    g_signal_emit_by_name(o, now.active ? "activate" : "deactivate");
  }

  // Text: what went and what came between the common start and end.
  if (now.text != before.text) {
    const std::string& a = before.text;
    const std::string& b = now.text;
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
    std::size_t tail = 0;
    // The tail may not overlap the head. From "aa" to "aaa" the head is 2 and the tail must stay
    // 0; counting it freely would give 2 and make the unsigned lengths below wrap.
    while (tail < a.size() - head && tail < b.size() - head &&
           a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
      ++tail;
    // From "cat" to "cart" the head is 2 and the tail 1: nothing is removed and "r" is inserted at
    // 2. Offsets are counted before the conversion to UTF-8, while one byte is still one
    // character.
    if (a.size() - head - tail > 0) {
      const std::string gone = host_.ToUtf8(a.substr(head, a.size() - head - tail));
      g_signal_emit_by_name(o, "text-remove", gint(head), gint(a.size() - head - tail),
                            gone.c_str());
    }
    if (b.size() - head - tail > 0) {
      const std::string came = host_.ToUtf8(b.substr(head, b.size() - head - tail));
      g_signal_emit_by_name(o, "text-insert", gint(head), gint(b.size() - head - tail),
                            came.c_str());
    }
  }
  if (now.facts.caret != before.facts.caret && now.facts.role == AccessibleRole::Entry)
    g_signal_emit_by_name(o, "text-caret-moved", gint(now.facts.caret));
  // An empty selection that merely moves with the caret, as from 3,3 to 4,4, is not told; 3,5
  // collapsing to 5,5 is.
  if (now.sel_start != before.sel_start || now.sel_end != before.sel_end)
    if (now.sel_start != now.sel_end || before.sel_start != before.sel_end)
      g_signal_emit_by_name(o, "text-selection-changed");

  // Extras (list items, a box's text): all told again when any changed, as a list is refilled.
  if (now.extras != before.extras) {
    // Each object is still whole while its removal is told, and only then orphaned and released.
    for (std::size_t i = node.extras.size(); i-- > 0;) {
      g_signal_emit_by_name(o, "children-changed::remove", guint(i), node.extras[i]);
      Orphan(node.extras[i]);
      g_object_unref(node.extras[i]);
    }
    node.extras.clear();
    RebuildExtras(hwnd, node, 0);
    for (std::size_t i = 0; i < node.extras.size(); ++i)
      g_signal_emit_by_name(o, "children-changed::add", guint(i), node.extras[i]);
  } else if (now.selected != before.selected) {
    // The old item loses the state before the new one gains it; the range check skips -1, no
    // selection.
    for (int i : {before.selected, now.selected})
      if (i >= 0 && std::size_t(i) < node.extras.size())
        NotifyState(node.extras[std::size_t(i)], ATK_STATE_SELECTED, i == now.selected);
  }
  if (now.selected != before.selected) g_signal_emit_by_name(o, "selection-changed");

  // The extras were told above, so node.extras.size() is the new count, the one IndexInParent will
  // also use.
  if (now.children != before.children)
    AnnounceChildren(o, node.extras.size(), before.children, now.children);
}

void Tree::Drop(HWND hwnd) {
  Node* node = Find(hwnd);
  if (!node) return;
  for (AtkObject* extra : node->extras) {
    Orphan(extra);
    g_object_unref(extra);
  }
  AtkObject* object = node->object;
  // The erase destroys the node, hence the copied pointer; lookups already miss the window when
  // its object is orphaned.
  nodes_.erase(hwnd);
  if (focus_ == hwnd) focus_ = 0;
  Orphan(object);
  g_object_unref(object);
}

// Compares nothing and changes no recorded state, so it can repeat what Refresh has already told.
void Tree::AnnounceCurrent() {
  for (HWND top : top_levels_)
    if (Node* n = host_.Active() == top ? Get(top) : nullptr) {
      NotifyState(n->object, ATK_STATE_ACTIVE, true);
      g_signal_emit_by_name(n->object, "activate");
    }
  if (Node* n = Find(focus_)) NotifyState(n->object, ATK_STATE_FOCUSED, true);
}

void Tree::Refresh() {
  // The application's children: the top-level windows shown.
  std::vector<HWND> tops;
  for (HWND top : host_.TopLevels())
    if (host_.Alive(top) && host_.Visible(top)) tops.push_back(top);
  if (tops != top_levels_) {
    const std::vector<HWND> before = top_levels_;
    // Set before the signals, because IndexInParent reads this list and a handler may ask for it.
    top_levels_ = tops;
    AnnounceChildren(root_, 0, before, tops);
    for (HWND top : tops)
      if (std::find(before.begin(), before.end(), top) == before.end())
        if (AtkObject* o = ObjectOf(top)) g_signal_emit_by_name(o, "create");
  }

  std::vector<HWND> known;
  // Announce can add nodes for new children, so the pass runs over a copy of the handles; nodes
  // added meanwhile have a snapshot from this same refresh.
  for (auto& [hwnd, node] : nodes_) known.push_back(hwnd);
  std::vector<HWND> gone;
  for (HWND hwnd : known) {
    Node* node = Find(hwnd);
    if (!node) continue;
    if (!host_.Alive(hwnd)) {
      // Dead nodes stay until the end, so that a parent's removal signal and the loss of focus can
      // still find their objects.
      gone.push_back(hwnd);
      continue;
    }
    const Snapshot before = node->now;
    node->now = Take(hwnd, before.parent);
    Announce(hwnd, *node, before);
  }

  // Focus: the object that had it loses it, then the new one gains it.
  const HWND focus = host_.Focus();
  if (focus != focus_) {
    const HWND old = focus_;
    // Recorded before either signal, so FocusTold already gives the new window to a handler.
    focus_ = focus;
    if (Node* n = Find(old)) NotifyState(n->object, ATK_STATE_FOCUSED, false);
    if (AtkObject* o = ObjectOf(focus)) {
      NotifyState(o, ATK_STATE_FOCUSED, true);
      G_GNUC_BEGIN_IGNORE_DEPRECATIONS
      atk_focus_tracker_notify(o);  // the older "focus:" event, which some readers still use
      G_GNUC_END_IGNORE_DEPRECATIONS
    }
  }

  for (HWND hwnd : gone) {
    // Told while the node still exists; Drop then orphans the object and gives up the tree's
    // reference.
    if (Node* n = Find(hwnd)) NotifyState(n->object, ATK_STATE_DEFUNCT, true);
    Drop(hwnd);
  }
}

}  // namespace display::atspi
