/*
 * Implements ownership, naming and state flags for components. A constructor enters the object in
 * its owner's list, and the destructor frees what the object owns before leaving that list. Name
 * lookup and the design-mode switch both walk the same list.
 */
#include "vcl/component.h"

#include <algorithm>
#include <cctype>

#include "rtl/ascii.h"
#include "vcl/class_builder.h"

namespace vcl {

namespace {

bool IsIdentifier(const std::string& s) {
  if (s.empty()) return false;
  // The character functions are undefined for negative char values, hence the cast. "Button1"
  // passes, "1Button" does not.
  auto first = static_cast<unsigned char>(s[0]);
  if (!(std::isalpha(first) || first == '_')) return false;
  return std::all_of(s.begin(), s.end(), [](char ch) {
    auto c = static_cast<unsigned char>(ch);
    return c < 0x80 && (std::isalnum(c) || c == '_');
  });
}

}  // namespace

const TClassInfo& TComponent::StaticClassInfo() {
  static const TClassInfo info = ClassBuilder<TComponent, TPersistent>("TComponent")
                                     .String("Name", &TComponent::Name, &TComponent::SetName)
                                     .Integer("Tag", &TComponent::Tag, &TComponent::SetTag, 0)
                                     .Build();
  return info;
}

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_) {
    owner_->InsertComponent(this);
    // A component created inside a form being designed starts in design mode too.
    if (owner_->HasState(csDesigning)) state_ |= csDesigning;
  }
}

TComponent::~TComponent() {
  state_ |= csDestroying;
  // The owned components go first, the last inserted first.
  while (!components_.empty()) {
    TComponent* c = components_.back();
    // Unlinking the child first keeps its destructor from calling RemoveComponent on this
    // half-destroyed owner, and lets the loop end.
    components_.pop_back();
    c->owner_ = nullptr;
    c->Free();
  }
  if (owner_) owner_->RemoveComponent(this);
}

void TComponent::SetName(const std::string& name) {
  if (name == name_) return;
  if (!name.empty() && !IsIdentifier(name))
    throw EComponentError("'" + name + "' is not a valid component name");
  // An empty name is exempt, so many siblings may be unnamed. The checks throw before name_ is
  // assigned, leaving the old name intact.
  if (owner_ && !name.empty()) {
    TComponent* other = owner_->FindComponent(name);
    // The lookup ignores case and can find this component itself, as when "ok" becomes "OK".
    if (other && other != this)
      throw EComponentError("A component named " + name + " already exists");
  }
  name_ = name;
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (TComponent* c : components_)
    if (rtl::SameTextIgnoringAsciiCase(c->name_, name)) return c;
  return nullptr;
}

void TComponent::SetDesigning(bool designing) {
  if (designing)
    state_ |= csDesigning;
  else
    state_ &= TComponentState(~csDesigning);
  for (TComponent* c : components_) c->SetDesigning(designing);
}

void TComponent::Loaded() {
  state_ &= TComponentState(~(csLoading | csReading));
}

void TComponent::InsertComponent(TComponent* component) {
  components_.push_back(component);
}

void TComponent::RemoveComponent(TComponent* component) {
  auto it = std::find(components_.begin(), components_.end(), component);
  if (it != components_.end()) components_.erase(it);
}

}  // namespace vcl
