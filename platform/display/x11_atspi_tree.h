// Inside the accessibility module: one ATK object per window, and what was last told of each.
//
// Every answer to a screen reader comes from the snapshot of the last refresh, which the
// display takes just before it waits for input; so a reader sees the windows as they are while
// the program waits, and every change it sees is announced by an event first.
#pragma once

#include <atk/atk.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "display/x11_atspi.h"

namespace display::atspi {

// What was last told of one window.
struct Snapshot {
  win::AccessibleFacts facts;
  std::string name, description;  // UTF-8
  std::string text;               // entries, Windows-1252: one character per byte
  int sel_start = 0, sel_end = 0;
  bool visible = false, enabled = false, active = false;
  win::HWND parent = 0;  // 0: a top-level window, a child of the application
  std::vector<win::HWND> children;
  // Children that are no windows: the items of a list, or the text of a message box (UTF-8).
  std::vector<std::string> extras;
  int selected = -1;  // the selected item of a list
};

struct Node {
  AtkObject* object = nullptr;       // the reference the tree holds
  std::vector<AtkObject*> extras;    // one object per Snapshot::extras entry, a reference each
  Snapshot now;
};

class Tree {
 public:
  explicit Tree(Host& host);
  ~Tree();
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;

  Host& host() { return host_; }
  AtkObject* Root() { return root_; }
  win::HWND FocusTold() const { return focus_; }
  const std::vector<win::HWND>& TopLevels() const { return top_levels_; }

  // The node of a live window, made (and snapshotted) on first use; nullptr once it is gone.
  Node* Get(win::HWND hwnd);
  Node* Find(win::HWND hwnd);
  AtkObject* ObjectOf(win::HWND hwnd);  // without a reference; nullptr when gone
  AtkObject* ParentObject(win::HWND hwnd);
  int IndexInParent(win::HWND hwnd);
  // The label windows whose facts say they name HWND.
  std::vector<win::HWND> LabelsFor(win::HWND hwnd);

  // A request of the screen reader, run once the protocol's dispatch has returned.
  void Later(std::function<void()> request) { requests_.push_back(std::move(request)); }
  bool RunRequests();

  void Refresh();
  // Tells again which window is active and which control has the focus, for readers that
  // learn of the application only once its registration has gone through.
  void AnnounceCurrent();

 private:
  Host& host_;
  AtkObject* root_ = nullptr;
  std::map<win::HWND, Node> nodes_;
  std::vector<win::HWND> top_levels_;
  win::HWND focus_ = 0;
  std::vector<std::function<void()>> requests_;

  Snapshot Take(win::HWND hwnd, win::HWND parent);
  void Announce(win::HWND hwnd, Node& node, const Snapshot& before);
  void AnnounceChildren(AtkObject* parent, std::size_t extras_before,
                        const std::vector<win::HWND>& before, const std::vector<win::HWND>& now);
  void RebuildExtras(win::HWND hwnd, Node& node, std::size_t told);
  void Drop(win::HWND hwnd);
};

// The ATK objects (x11_atspi_objects.cpp).
AtkObject* NewApplicationObject(Tree& tree);
AtkObject* NewWindowObject(Tree& tree, win::HWND hwnd, win::AccessibleRole role);
// EXTRA: the index among the window's extras (a list item, a message box's text).
AtkObject* NewExtraObject(Tree& tree, win::HWND hwnd, int extra, win::AccessibleRole parent_role);
// The object no longer stands for anything: it answers as defunct from now on.
void Orphan(AtkObject* object);

}  // namespace display::atspi
