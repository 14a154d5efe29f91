/*
 * Looks up published properties, methods and fields in the class information and puts property
 * values into text. Each class has one TClassInfo linked to its parent's, and the lookups climb
 * that chain from the object's own class to the root. Names are compared without regard to ASCII
 * case. TObject's virtual ClassInfo gives the chain its starting point, so a call through a base
 * pointer still sees the derived class.
 */
#include "vcl/published.h"

#include <cstdio>

#include "rtl/ascii.h"
#include "rtl/color.h"
#include "vcl/class_builder.h"
#include "vcl/component.h"
#include "vcl/object.h"

namespace vcl {

namespace {

const TPropInfo* FindIn(const std::vector<TPropInfo>& props, std::string_view name) {
  for (const TPropInfo& p : props)
    if (rtl::SameTextIgnoringAsciiCase(p.name, name)) return &p;
  return nullptr;
}

}  // namespace

// Compares addresses, not names, which works because StaticClassInfo returns the same static
// object on each call. A class counts as inheriting from itself.
bool TClassInfo::InheritsFrom(const TClassInfo& other) const {
  for (const TClassInfo* c = this; c; c = c->parent)
    if (c == &other) return true;
  return false;
}

// The chain is gathered from the class up to the root and then walked backwards, so inherited
// properties come before the class's own. A name published at two levels is listed twice.
std::vector<const TPropInfo*> TClassInfo::PublishedProperties() const {
  std::vector<const TClassInfo*> chain;
  for (const TClassInfo* c = this; c; c = c->parent) chain.push_back(c);
  std::vector<const TPropInfo*> result;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const TPropInfo& p : (*it)->properties) result.push_back(&p);
  return result;
}

// The nearest class wins, so a property published again in a derived class hides the inherited
// one.
const TPropInfo* TClassInfo::FindProperty(std::string_view wanted) const {
  for (const TClassInfo* c = this; c; c = c->parent)
    if (const TPropInfo* p = FindIn(c->properties, wanted)) return p;
  return nullptr;
}

// Also finds properties that are declared but not published; within one class the published entry
// comes first.
const TPropInfo* TClassInfo::FindDeclared(std::string_view wanted) const {
  for (const TClassInfo* c = this; c; c = c->parent) {
    if (const TPropInfo* p = FindIn(c->properties, wanted)) return p;
    if (const TPropInfo* p = FindIn(c->declared, wanted)) return p;
  }
  return nullptr;
}

const TMethodInfo* TClassInfo::FindMethod(std::string_view wanted) const {
  for (const TClassInfo* c = this; c; c = c->parent)
    for (const TMethodInfo& m : c->methods)
      if (rtl::SameTextIgnoringAsciiCase(m.name, wanted)) return &m;
  return nullptr;
}

const TFieldInfo* TClassInfo::FindField(std::string_view wanted) const {
  for (const TClassInfo* c = this; c; c = c->parent)
    for (const TFieldInfo& f : c->fields)
      if (rtl::SameTextIgnoringAsciiCase(f.name, wanted)) return &f;
  return nullptr;
}

std::vector<const TPropInfo*> PublishedProperties(const TObject& object) {
  return object.ClassInfo().PublishedProperties();
}

const TPropInfo* FindPublishedProperty(const TObject& object, std::string_view name) {
  return object.ClassInfo().FindProperty(name);
}

// Meant for display: strings come without quotes and binary data without braces, so the result is
// not always a value the form reader would accept.
std::string PropertyValueText(const TObject& object, const TPropInfo& prop) {
  // Answered before the getter is looked at, since a sub-object is shown by its class name alone.
  if (prop.kind == TTypeKind::Class) return "(" + prop.object_class->name + ")";
  if (!prop.get) return "";
  const PropValue v = prop.get(object);
  switch (prop.kind) {
    case TTypeKind::Integer:
      return std::to_string(std::get<long long>(v));
    case TTypeKind::Boolean:
      return std::get<bool>(v) ? "True" : "False";
    case TTypeKind::Float: {
      char buf[40];
      // 17 significant digits are enough to restore the same double, at the price of 0.1 showing
      // as 0.10000000000000001. The longest result has 24 characters and fits the buffer.
      std::snprintf(buf, sizeof buf, "%.17g", std::get<double>(v));
      return buf;
    }
    case TTypeKind::String:
      return std::get<std::string>(v);
    case TTypeKind::Color:
      return rtl::ColorToString(static_cast<rtl::TColor>(std::get<long long>(v)));
    case TTypeKind::Enumeration: {
      const long long i = std::get<long long>(v);
      if (i >= 0 && std::size_t(i) < prop.names.size()) return prop.names[std::size_t(i)];
      // A value outside the list of names is shown as its number.
      return std::to_string(i);
    }
    case TTypeKind::Set: {
      const long long mask = std::get<long long>(v);
      std::string out = "[";
      for (std::size_t i = 0; i < prop.names.size(); ++i) {
        // The reverse of reading a set: mask 5 with names a, b, c gives [a,c]. Bits beyond the
        // names are left out.
        if (mask & (1LL << i)) {
          if (out.size() > 1) out += ',';
          out += prop.names[i];
        }
      }
      return out + "]";
    }
    case TTypeKind::Component: {
      // The pointer form of any_cast yields null on another type instead of throwing, so such a
      // value shows as empty, like a null reference.
      const auto* c = std::any_cast<TComponent*>(&std::get<std::any>(v));
      return (c && *c) ? (*c)->Name() : "";
    }
    case TTypeKind::Method: {
      const std::any& a = std::get<std::any>(v);
      // Every event type is a std::function; an empty one converts to false.
      if (const auto* f = std::any_cast<TNotifyEvent>(&a)) return *f ? "(assigned)" : "";
      return a.has_value() ? "(assigned)" : "";
    }
    case TTypeKind::Binary: {
      static const char* const kHex = "0123456789ABCDEF";
      std::string out;
      for (std::uint8_t b : std::get<std::vector<std::uint8_t>>(v)) {
        // High nibble first: the byte 0xA7 becomes "A7".
        out += kHex[b >> 4];
        out += kHex[b & 15];
      }
      return out;
    }
    case TTypeKind::Class:
      // Already answered at the top; the case keeps the switch complete.
      break;
  }
  return "";
}

// ---- TObject, TPersistent ---------------------------------------------------------------------

const TClassInfo& TObject::ClassInfo() const {
  return StaticClassInfo();
}

const TClassInfo& TObject::StaticClassInfo() {
  // The root has no parent, which is where the loops over the chain end.
  static const TClassInfo info = ClassBuilder<TObject>("TObject").Build();
  return info;
}

const std::string& TObject::ClassName() const {
  return ClassInfo().name;
}

bool TObject::InheritsFrom(const TClassInfo& class_info) const {
  return ClassInfo().InheritsFrom(class_info);
}

const TClassInfo& TPersistent::StaticClassInfo() {
  static const TClassInfo info = ClassBuilder<TPersistent, TObject>("TPersistent").Build();
  return info;
}

}  // namespace vcl
