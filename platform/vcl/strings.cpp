/*
 * Searching and copying are built on the virtual Count, Get, Clear and Add, so they work for any
 * descendant, while the in-memory list checks each index before it touches its vector.
 */
#include "vcl/strings.h"

#include "vcl/class_builder.h"

namespace vcl {

const TClassInfo& TStrings::StaticClassInfo() {
  static const TClassInfo info = ClassBuilder<TStrings, TPersistent>("TStrings").Build();
  return info;
}

const TClassInfo& TStringList::StaticClassInfo() {
  static const TClassInfo info = ClassBuilder<TStringList, TStrings>("TStringList").Build();
  return info;
}

int TStrings::IndexOf(const std::string& s) const {
  for (int i = 0; i < Count(); ++i)
    if (Get(i) == s) return i;
  return -1;
}

void TStrings::Assign(const TStrings& source) {
  // Clear would otherwise empty the source as well, leaving nothing to copy.
  if (&source == this) return;
  Clear();
  for (int i = 0; i < source.Count(); ++i) Add(source.Get(i));
}

static void CheckIndex(int index, int count) {
  if (index < 0 || index >= count)
    throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}

std::string TStringList::Get(int index) const {
  CheckIndex(index, Count());
  return items_[std::size_t(index)];
}

int TStringList::Add(const std::string& s) {
  items_.push_back(s);
  return Count() - 1;
}

void TStringList::Insert(int index, const std::string& s) {
  // One past the end is allowed: with 3 strings, index 3 appends and index 4 raises.
  CheckIndex(index, Count() + 1);
  items_.insert(items_.begin() + index, s);
}

void TStringList::Delete(int index) {
  CheckIndex(index, Count());
  items_.erase(items_.begin() + index);
}

}  // namespace vcl
