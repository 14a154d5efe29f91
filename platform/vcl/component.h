// TComponent: an object with an owner, a name, a tag, the components it owns (destroyed with
// it) and a component state.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rtl/exceptions.h"
#include "vcl/object.h"
#include "vcl/types.h"

namespace vcl {

class TComponent : public TPersistent {
  VCL_CLASS_INFO()

 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  // Renames the component; raises EComponentError (an rtl::Exception) for a name that is not
  // an identifier or that another component of the same owner already has.
  virtual void SetName(const std::string& name);
  long Tag() const { return tag_; }
  void SetTag(long tag) { tag_ = tag; }

  // The owned components in the order they were inserted.
  int ComponentCount() const { return int(components_.size()); }
  TComponent* Components(int index) const { return components_.at(std::size_t(index)); }
  // The owned component of that name (case-insensitive), or nullptr.
  TComponent* FindComponent(std::string_view name) const;

  TComponentState ComponentState() const { return state_; }
  bool HasState(TComponentState flags) const { return (state_ & flags) != 0; }
  // Puts the component and everything it owns in (or out of) design mode, as a form designer
  // would; tests use it too.
  void SetDesigning(bool designing);
  // The form reader marks the components it reads; Loaded clears the marks again.
  void BeginLoading() { state_ |= csLoading | csReading; }

  // The form reader calls this once the whole description holding the component has been
  // read (after every property of every component in it); it runs Loaded.
  void NotifyLoaded() { Loaded(); }

  // Runs before the C++ destructors, while the object is still whole (a windowed control
  // destroys its window here, so that WM_NCDESTROY reaches the most derived WndProc). The
  // owner calls it for each component it frees; code that frees a component itself calls
  // Free() rather than delete.
  virtual void BeforeDestruction() { state_ |= csDestroying; }
  void Free() {
    BeforeDestruction();
    delete this;
  }

 protected:
  // Loading is complete. The base clears csLoading and csReading; overriders call it first.
  virtual void Loaded();

  void SetComponentState(TComponentState state) { state_ = state; }

 private:
  TComponent* owner_ = nullptr;
  std::string name_;
  long tag_ = 0;
  std::vector<TComponent*> components_;
  TComponentState state_ = 0;

  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);
};

// A component name that cannot be used.
class EComponentError : public rtl::Exception {
 public:
  using rtl::Exception::Exception;
};

}  // namespace vcl
