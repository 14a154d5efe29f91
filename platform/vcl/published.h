// Published properties, methods and fields: the tables through which a form description sets
// properties by name, binds events to a form's methods by name, and through which tools (the
// state dump) read an object's properties.
//
// Every class has one TClassInfo (built once with ClassBuilder, class_builder.h). Its published
// properties are those of its ancestors, root first, then its own in the order registered. A
// class may also declare properties without publishing them; a descendant re-publishes them by
// name (ClassBuilder::Republish), which appends them to its own table.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <variant>
#include <vector>

namespace vcl {

class TObject;
class TPersistent;
class TComponent;

enum class TTypeKind {
  Integer,      // value: long long (32-bit range)
  Boolean,      // value: bool
  Float,        // value: double
  String,       // value: std::string (single-byte text)
  Color,        // value: long long (a TColor); text form: colour identifier or number
  Enumeration,  // value: long long (ordinal into TPropInfo::names)
  Set,          // value: long long (bit i set: names[i] is in the set)
  Class,        // a sub-object (TFont, TIcon, TStrings); use TPropInfo::object
  Component,    // value: TComponent* held in std::any (a reference to another component)
  Method,       // value: std::any holding the event's std::function type
  Binary,       // value: std::vector<std::uint8_t>
};

using PropValue =
    std::variant<long long, bool, double, std::string, std::vector<std::uint8_t>, std::any>;

struct TClassInfo;

struct TPropInfo {
  std::string name;
  TTypeKind kind = TTypeKind::Integer;
  std::vector<std::string> names;                // Enumeration and Set element identifiers
  std::optional<long long> default_value;        // the default a form description need not record
  std::function<PropValue(const TObject&)> get;  // empty: write-only
  std::function<void(TObject&, const PropValue&)> set;  // empty: read-only
  std::function<TPersistent*(TObject&)> object;         // Class: the sub-object
  const TClassInfo* object_class = nullptr;    // Class: its class; Component: the class needed
  const std::type_info* event_type = nullptr;  // Method: the std::function type the event holds
  bool ReadOnly() const { return !set; }
};

// A published method of a form class, bindable to an event by its name.
struct TMethodInfo {
  std::string name;
  // Makes the event value (std::any holding the std::function of the method's signature,
  // e.g. TNotifyEvent) that calls the method on INSTANCE.
  std::function<std::any(TObject& instance)> bind;
};

// A published field of a form class: the reader stores each component it constructs into the
// field of the same name.
struct TFieldInfo {
  std::string name;
  // Stores COMPONENT into the field of INSTANCE; false when the component's class does not
  // fit the field's type.
  std::function<bool(TObject& instance, TComponent* component)> assign;
};

using TComponentFactory = std::function<TComponent*(TComponent* owner)>;

struct TClassInfo {
  std::string name;
  const TClassInfo* parent = nullptr;
  TComponentFactory factory;          // empty for abstract classes and non-components
  std::vector<TPropInfo> properties;  // published here, in order
  std::vector<TPropInfo> declared;    // declared but not published (re-publishable)
  std::vector<TMethodInfo> methods;
  std::vector<TFieldInfo> fields;

  bool InheritsFrom(const TClassInfo& other) const;
  // All published properties, the ancestors' first.
  std::vector<const TPropInfo*> PublishedProperties() const;
  // Searches the published properties (most derived first).
  const TPropInfo* FindProperty(std::string_view wanted) const;
  // Searches published and declared properties of this class and its ancestors.
  const TPropInfo* FindDeclared(std::string_view wanted) const;
  const TMethodInfo* FindMethod(std::string_view wanted) const;
  const TFieldInfo* FindField(std::string_view wanted) const;
};

// Convenience over the tables.
std::vector<const TPropInfo*> PublishedProperties(const TObject& object);
const TPropInfo* FindPublishedProperty(const TObject& object, std::string_view name);
// The value as a form description would write it: numbers in decimal, colours and enumerations
// by identifier, sets as [a,b], booleans True/False, strings unquoted, doubles as "%.17g",
// binary as hex, components by name, methods "" (unassigned) or "(assigned)", sub-objects
// "(ClassName)".
std::string PropertyValueText(const TObject& object, const TPropInfo& prop);

}  // namespace vcl
