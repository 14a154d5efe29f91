// Building a class's TClassInfo: its published properties, methods and fields, its factory.
//
//   const vcl::TClassInfo& TCoinfold::StaticClassInfo() {
//     static const vcl::TClassInfo info =
//         vcl::ClassBuilder<TCoinfold, vcl::TCustomEdit>("TCoinfold")
//             .String("Format", &TCoinfold::Format, &TCoinfold::SetFormat)
//             .Color("ColorPositive", &TCoinfold::ColorPositive, &TCoinfold::SetColorPositive, 0)
//             .Float("NumericValue", &TCoinfold::NumericValue, nullptr)
//             .Republish({"BorderStyle", "Color", "Font", "Text", "OnChange"})
//             .Build();
//     return info;
//   }
//
// Getters are anything std::invoke can call with (const C&): a const member function or a
// lambda; their return type fixes the property's C++ type. Setters are called with (C&, value
// of that type): a member function, a lambda, or nullptr for a read-only property. A class
// constructible from (TComponent* owner) gets a factory, so RegisterClass can construct it.
#pragma once

#include <any>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "vcl/object.h"
#include "vcl/published.h"

namespace vcl {

template <class C, class Base = void>
class ClassBuilder {
 public:
  explicit ClassBuilder(std::string name) {
    info_.name = std::move(name);
    if constexpr (!std::is_void_v<Base>) info_.parent = &Base::StaticClassInfo();
    if constexpr (std::is_base_of_v<TComponent, C> && !std::is_abstract_v<C> &&
                  std::is_constructible_v<C, TComponent*>) {
      info_.factory = [](TComponent* owner) -> TComponent* { return new C(owner); };
    }
  }

  // Properties registered after Protected() are declared but not published, until Published().
  ClassBuilder& Protected() {
    published_ = false;
    return *this;
  }
  ClassBuilder& Published() {
    published_ = true;
    return *this;
  }

  template <class G, class S>
  ClassBuilder& Integer(std::string name, G get, S set, std::optional<long long> def = {}) {
    return Add(Scalar<long long>(std::move(name), TTypeKind::Integer, get, set, def));
  }
  template <class G, class S>
  ClassBuilder& Color(std::string name, G get, S set, std::optional<long long> def = {}) {
    return Add(Scalar<long long>(std::move(name), TTypeKind::Color, get, set, def));
  }
  template <class G, class S>
  ClassBuilder& Boolean(std::string name, G get, S set, std::optional<bool> def = {}) {
    std::optional<long long> d;
    if (def) d = *def ? 1 : 0;
    return Add(Scalar<bool>(std::move(name), TTypeKind::Boolean, get, set, d));
  }
  template <class G, class S>
  ClassBuilder& Float(std::string name, G get, S set) {
    return Add(Scalar<double>(std::move(name), TTypeKind::Float, get, set, {}));
  }
  template <class G, class S>
  ClassBuilder& String(std::string name, G get, S set) {
    return Add(Scalar<std::string>(std::move(name), TTypeKind::String, get, set, {}));
  }
  template <class G, class S>
  ClassBuilder& Binary(std::string name, G get, S set) {
    return Add(Scalar<std::vector<std::uint8_t>>(std::move(name), TTypeKind::Binary, get, set, {}));
  }
  // NAMES[i] is the identifier of the enumeration value with ordinal i.
  template <class G, class S>
  ClassBuilder& Enumeration(std::string name, std::vector<std::string> names, G get, S set,
                            std::optional<long long> def = {}) {
    TPropInfo p = Scalar<long long>(std::move(name), TTypeKind::Enumeration, get, set, def);
    p.names = std::move(names);
    return Add(std::move(p));
  }
  // A set held as a bit mask: bit i stands for NAMES[i].
  template <class G, class S>
  ClassBuilder& Set(std::string name, std::vector<std::string> names, G get, S set,
                    std::optional<long long> def = {}) {
    TPropInfo p = Scalar<long long>(std::move(name), TTypeKind::Set, get, set, def);
    p.names = std::move(names);
    return Add(std::move(p));
  }
  // A sub-object whose own published properties a description sets as Name.Sub = value.
  // GET returns a reference or pointer to the object (non-const access on C&).
  template <class G>
  ClassBuilder& Object(std::string name, G get) {
    using R = std::invoke_result_t<G, C&>;
    using T = std::remove_cvref_t<std::remove_pointer_t<std::remove_reference_t<R>>>;
    TPropInfo p;
    p.name = std::move(name);
    p.kind = TTypeKind::Class;
    p.object = [get](TObject& o) -> TPersistent* {
      if constexpr (std::is_pointer_v<std::remove_reference_t<R>>) {
        return std::invoke(get, static_cast<C&>(o));
      } else {
        return &std::invoke(get, static_cast<C&>(o));
      }
    };
    p.object_class = &T::StaticClassInfo();
    return Add(std::move(p));
  }
  // A reference to another component of the same form, written by its name.
  template <class G, class S>
  ClassBuilder& Component(std::string name, G get, S set) {
    using R = std::remove_cvref_t<std::invoke_result_t<G, const C&>>;
    using T = std::remove_cv_t<std::remove_pointer_t<R>>;
    TPropInfo p;
    p.name = std::move(name);
    p.kind = TTypeKind::Component;
    p.object_class = &T::StaticClassInfo();
    p.get = [get](const TObject& o) -> PropValue {
      return std::any(static_cast<TComponent*>(std::invoke(get, static_cast<const C&>(o))));
    };
    if constexpr (!std::is_null_pointer_v<S>) {
      p.set = [set](TObject& o, const PropValue& v) {
        TComponent* c = std::any_cast<TComponent*>(std::get<std::any>(v));
        std::invoke(set, static_cast<C&>(o), dynamic_cast<T*>(c));
      };
    }
    return Add(std::move(p));
  }
  // An event held in a public data member of C (TNotifyEvent OnChange; and so on).
  template <class Ev>
  ClassBuilder& Event(std::string name, Ev C::*member) {
    TPropInfo p;
    p.name = std::move(name);
    p.kind = TTypeKind::Method;
    p.event_type = &typeid(Ev);
    p.get = [member](const TObject& o) -> PropValue {
      return std::any(static_cast<const C&>(o).*member);
    };
    p.set = [member](TObject& o, const PropValue& v) {
      static_cast<C&>(o).*member = std::any_cast<Ev>(std::get<std::any>(v));
    };
    return Add(std::move(p));
  }

  // Publishes properties an ancestor declared (or published), in the order given.
  ClassBuilder& Republish(std::initializer_list<const char*> names) {
    for (const char* n : names) {
      const TPropInfo* p = info_.parent ? info_.parent->FindDeclared(n) : nullptr;
      if (!p) throw std::logic_error(info_.name + ": no inherited property " + n);
      info_.properties.push_back(*p);
    }
    return *this;
  }

  // A published method, bindable by name to events of the matching signature.
  template <class... A>
  ClassBuilder& Method(std::string name, void (C::*method)(A...)) {
    TMethodInfo m;
    m.name = std::move(name);
    m.bind = [method](TObject& o) -> std::any {
      C* self = static_cast<C*>(&o);
      return std::any(std::function<void(A...)>(
          [self, method](A... args) { (self->*method)(std::forward<A>(args)...); }));
    };
    info_.methods.push_back(std::move(m));
    return *this;
  }

  // A published field that the form reader fills with the component of the same name.
  template <class T>
  ClassBuilder& Field(std::string name, T* C::*field) {
    TFieldInfo f;
    f.name = std::move(name);
    f.assign = [field](TObject& o, TComponent* component) {
      T* typed = dynamic_cast<T*>(component);
      if (!typed) return false;
      static_cast<C&>(o).*field = typed;
      return true;
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  ClassBuilder& Factory(TComponentFactory factory) {
    info_.factory = std::move(factory);
    return *this;
  }

  TClassInfo Build() { return std::move(info_); }

 private:
  TClassInfo info_;
  bool published_ = true;

  ClassBuilder& Add(TPropInfo p) {
    (published_ ? info_.properties : info_.declared).push_back(std::move(p));
    return *this;
  }

  template <class V, class G, class S>
  static TPropInfo Scalar(std::string name, TTypeKind kind, G get, S set,
                          std::optional<long long> def) {
    using R = std::remove_cvref_t<std::invoke_result_t<G, const C&>>;
    TPropInfo p;
    p.name = std::move(name);
    p.kind = kind;
    p.default_value = def;
    p.get = [get](const TObject& o) -> PropValue {
      return PropValue(std::in_place_type<V>,
                       static_cast<V>(std::invoke(get, static_cast<const C&>(o))));
    };
    if constexpr (std::is_member_object_pointer_v<S>) {
      p.set = [set](TObject& o, const PropValue& v) {
        static_cast<C&>(o).*set = static_cast<R>(std::get<V>(v));
      };
    } else if constexpr (!std::is_null_pointer_v<S>) {
      p.set = [set](TObject& o, const PropValue& v) {
        std::invoke(set, static_cast<C&>(o), static_cast<R>(std::get<V>(v)));
      };
    }
    return p;
  }
};

}  // namespace vcl
