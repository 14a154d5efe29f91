/*
 * Builds a form's components from the text of its description and keeps the registered
 * descriptions in a map. Reader looks one token ahead of a FormLexer and descends recursively: a
 * header naming the object, then a body of properties and nested objects with bodies of their own.
 * A value is checked against the kind of its published property and set at once. Only references
 * to components wait in a list until the whole text is read, since they may name a component
 * described further down.
 */
#include "vcl/form_reader.h"

#include <charconv>
#include <climits>
#include <map>

#include "rtl/ascii.h"
#include "rtl/color.h"
#include "vcl/class_registry.h"
#include "vcl/control.h"
#include "vcl/form.h"
#include "vcl/form_lexer.h"
#include "vcl/published.h"
#include "vcl/strings.h"

namespace vcl {

namespace {

bool SameText(std::string_view a, std::string_view b) {
  return rtl::SameTextIgnoringAsciiCase(a, b);
}

// Built on first use, so a registration made by another file's static initialiser finds the map
// ready whatever the order of initialisation.
std::map<std::string, std::string>& Resources() {
  static std::map<std::string, std::string> resources;
  return resources;
}

// Serves one description. A Read method starts with tok_ on the first token of its construct and
// leaves it on the first token after it.
class Reader {
 public:
  // Loads the first token, so text that starts with a malformed token raises already here.
  Reader(TForm& form, std::string_view text) : form_(form), lexer_(text) { Take(); }

  // The class is compared before the form is touched, so a description of another class changes
  // nothing.
  std::vector<TComponent*> ReadRoot() {
    ExpectKeyword("object");
    const FormToken name = Expect(FormToken::Identifier, "a component name");
    ExpectSymbol(":");
    const FormToken cls = Expect(FormToken::Identifier, "a class name");
    if (!SameText(cls.text, form_.ClassName()))
      ThrowReadError(cls.line, cls.column,
                     "The description is of class " + cls.text + ", not " + form_.ClassName());
    form_.BeginLoading();
    loaded_.push_back(&form_);
    SetName(form_, name);
    ReadBody(form_);
    if (tok_.kind != FormToken::End)
      ThrowReadError(tok_.line, tok_.column, "Text after the end of the description");
    // By now the components have their names, so a reference can be looked up wherever its target
    // stands in the text.
    ResolveReferences();
    return loaded_;
  }

 private:
  // A component property waiting for its target. The object may be a sub-object reached by a
  // dotted path; the token keeps the wanted name and the position for an error.
  struct Reference {
    TObject* object;
    const TPropInfo* prop;
    FormToken value;
  };

  TForm& form_;
  FormLexer lexer_;
  FormToken tok_;
  // An enclosing object comes before the ones nested in it, because it is added before its body is
  // read.
  std::vector<TComponent*> loaded_;
  std::vector<Reference> references_;

  void Take() { tok_ = lexer_.Next(); }

  // Keywords are ordinary identifiers compared without regard to case, so END closes a body too.
  bool IsKeyword(const char* word) const {
    return tok_.kind == FormToken::Identifier && SameText(tok_.text, word);
  }
  bool IsSymbol(const char* s) const { return tok_.kind == FormToken::Symbol && tok_.text == s; }

  [[noreturn]] void Unexpected(const std::string& wanted) const {
    const std::string found = tok_.kind == FormToken::End      ? "the end of the text"
                              : tok_.kind == FormToken::String ? "a string"
                              : tok_.kind == FormToken::Binary ? "binary data"
                                                               : "'" + tok_.text + "'";
    ThrowReadError(tok_.line, tok_.column, "Expected " + wanted + " but found " + found);
  }

  FormToken Expect(FormToken::Kind kind, const std::string& wanted) {
    if (tok_.kind != kind) Unexpected(wanted);
    // Copied because Take overwrites tok_.
    FormToken t = tok_;
    Take();
    return t;
  }
  void ExpectSymbol(const char* s) {
    if (!IsSymbol(s)) Unexpected(std::string("'") + s + "'");
    Take();
  }
  void ExpectKeyword(const char* word) {
    if (!IsKeyword(word)) Unexpected(std::string("'") + word + "'");
    Take();
  }

  // A name the component refuses is reported at the place where it is written.
  void SetName(TComponent& component, const FormToken& name) {
    try {
      component.SetName(name.text);
    } catch (const rtl::Exception& e) {
      ThrowReadError(name.line, name.column, e.Message());
    }
  }

  // Properties and nested objects up to the closing "end".
  void ReadBody(TComponent& component) {
    for (;;) {
      // "end" and "object" are tested before the property branch, so neither can serve as a
      // property name.
      if (IsKeyword("end")) {
        Take();
        return;
      }
      if (IsKeyword("object")) {
        ReadChild(component);
        continue;
      }
      if (tok_.kind == FormToken::Identifier) {
        ReadProperty(component);
        continue;
      }
      Unexpected("a property, 'object' or 'end'");
    }
  }

  // Class and parent are checked before the factory runs, so an error in the header leaves no new
  // component behind.
  void ReadChild(TComponent& enclosing) {
    ExpectKeyword("object");
    const FormToken name = Expect(FormToken::Identifier, "a component name");
    ExpectSymbol(":");
    const FormToken cls = Expect(FormToken::Identifier, "a class name");
    const TComponentFactory* factory = FindClassFactory(cls.text);
    if (!factory) ThrowReadError(cls.line, cls.column, "Class " + cls.text + " not found");
    auto* parent = dynamic_cast<TWinControl*>(&enclosing);
    if (!parent || !parent->AcceptsControls())
      ThrowReadError(cls.line, cls.column, enclosing.Name() + " cannot hold other controls");
    TComponent* component = (*factory)(&form_);
    component->BeginLoading();
    loaded_.push_back(component);
    // A component that is not a TControl gets no parent, though it too must stand inside a control
    // that accepts others.
    if (auto* control = dynamic_cast<TControl*>(component)) control->SetParent(parent);
    SetName(*component, name);
    // The form need not have a field of this name; if it has one, the component must suit its
    // type.
    if (const TFieldInfo* field = form_.ClassInfo().FindField(name.text)) {
      if (!field->assign(form_, component))
        ThrowReadError(cls.line, cls.column,
                       "Field " + field->name + " of " + form_.ClassName() + " does not take a " +
                           component->ClassName());
    }
    ReadBody(*component);
  }

  // Walks a dotted path. For Font.Name, Font is looked up in the component, the dot moves object
  // on to the font, and Name is looked up there, while path grows to the full text for messages.
  void ReadProperty(TComponent& component) {
    TObject* object = &component;
    FormToken part = Expect(FormToken::Identifier, "a property name");
    const TPropInfo* prop = object->ClassInfo().FindProperty(part.text);
    std::string path = part.text;
    while (IsSymbol(".")) {
      Take();
      // An unknown name before a dot leaves the loop, to be reported below as a property that does
      // not exist.
      if (!prop) break;
      if (prop->kind != TTypeKind::Class)
        ThrowReadError(part.line, part.column, "Property " + path + " has no sub-properties");
      object = prop->object(*object);
      part = Expect(FormToken::Identifier, "a property name");
      path += "." + part.text;
      prop = object->ClassInfo().FindProperty(part.text);
    }
    if (!prop)
      ThrowReadError(part.line, part.column,
                     "Property " + path + " does not exist in " + component.ClassName());
    ExpectSymbol("=");
    // Class properties pass even when read-only: a string list is filled through its object,
    // without calling the setter.
    if (prop->ReadOnly() && prop->kind != TTypeKind::Class)
      ThrowReadError(part.line, part.column, "Property " + path + " is read-only");
    ReadValue(*object, *prop, path);
  }

  [[noreturn]] void BadValue(const FormToken& at, const std::string& path,
                             const std::string& why) const {
    ThrowReadError(at.line, at.column, "Invalid value for " + path + ": " + why);
  }

  // Converts by hand what from_chars does not take for an unsigned number: the sign and the "$"
  // that marks hexadecimal. So "-$10" gives -16.
  long long IntegerOf(const FormToken& t, const std::string& path, long long lo,
                      long long hi) const {
    std::string_view s = t.text;
    bool negative = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
      negative = s[0] == '-';
      s.remove_prefix(1);
    }
    int base = 10;
    if (!s.empty() && s[0] == '$') {
      base = 16;
      s.remove_prefix(1);
    }
    unsigned long long magnitude = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
    // Leftover characters are refused as well as overflow. The bound on the magnitude keeps the
    // conversion to a signed number below in range.
    if (ec != std::errc() || end != s.data() + s.size() || magnitude > (1ULL << 32))
      BadValue(t, path, "number out of range");
    // With lo = INT_MIN, $FFFFFFFF is first 4294967295 and then 4294967295 - 4294967296 = -1. The
    // same number in decimal is not shifted and fails the range check.
    long long v = negative ? -(long long)magnitude : (long long)magnitude;
    // $80000000 to $FFFFFFFF written in hexadecimal stand for the negative 32-bit values.
    if (base == 16 && !negative && v > INT_MAX && v <= 0xFFFFFFFFLL && lo < 0) v -= (1LL << 32);
    if (v < lo || v > hi) BadValue(t, path, "number out of range");
    return v;
  }

  // Gives an exception from the setter the position of the value that caused it.
  void Apply(TObject& object, const TPropInfo& prop, const FormToken& at, const PropValue& v) {
    try {
      prop.set(object, v);
    } catch (const rtl::Exception& e) {
      ThrowReadError(at.line, at.column, e.Message());
    }
  }

  void ReadValue(TObject& object, const TPropInfo& prop, const std::string& path) {
    // A copy, because the branches move on to the next token before they set the value, and an
    // error from the setter must still point at the value.
    const FormToken t = tok_;
    switch (prop.kind) {
      case TTypeKind::Integer:
        if (t.kind != FormToken::Integer) BadValue(t, path, "an integer is needed");
        Take();
        Apply(object, prop, t, IntegerOf(t, path, INT_MIN, INT_MAX));
        return;
      case TTypeKind::Color: {
        long long v = 0;
        if (t.kind == FormToken::Integer) {
          v = IntegerOf(t, path, INT_MIN, INT_MAX);
        } else if (t.kind == FormToken::Identifier) {
          rtl::TColor color = 0;
          if (!rtl::IdentToColor(t.text, color)) BadValue(t, path, "unknown colour " + t.text);
          v = color;
        } else {
          BadValue(t, path, "a colour is needed");
        }
        Take();
        Apply(object, prop, t, v);
        return;
      }
      case TTypeKind::Boolean:
        if (t.kind != FormToken::Identifier ||
            !(SameText(t.text, "True") || SameText(t.text, "False")))
          BadValue(t, path, "True or False is needed");
        Take();
        Apply(object, prop, t, SameText(t.text, "True"));
        return;
      case TTypeKind::Float: {
        if (t.kind != FormToken::Integer && t.kind != FormToken::Float)
          BadValue(t, path, "a number is needed");
        std::string_view s = t.text;
        // from_chars accepts a leading minus but not a plus.
        if (!s.empty() && s[0] == '+') s.remove_prefix(1);
        double v = 0;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec != std::errc() || end != s.data() + s.size()) BadValue(t, path, "bad number");
        Take();
        Apply(object, prop, t, v);
        return;
      }
      case TTypeKind::String:
        if (t.kind != FormToken::String) BadValue(t, path, "a quoted string is needed");
        Take();
        Apply(object, prop, t, t.text);
        return;
      case TTypeKind::Enumeration: {
        if (t.kind != FormToken::Identifier) BadValue(t, path, "an identifier is needed");
        for (std::size_t i = 0; i < prop.names.size(); ++i) {
          if (SameText(prop.names[i], t.text)) {
            Take();
            // The value is the position in the list of names: with taLeftJustify, taRightJustify,
            // taCenter, the text taCenter sets 2.
            Apply(object, prop, t, (long long)i);
            return;
          }
        }
        BadValue(t, path, "unknown value " + t.text);
      }
      case TTypeKind::Set: {
        if (!IsSymbol("[")) BadValue(t, path, "a set such as [fsBold] is needed");
        Take();
        // Element i of the names sets bit i. With names a, b, c the text [a, c] gives 1 + 4 = 5,
        // and [] leaves 0.
        long long mask = 0;
        while (!IsSymbol("]")) {
          const FormToken e = Expect(FormToken::Identifier, "a set element");
          std::size_t i = 0;
          while (i < prop.names.size() && !SameText(prop.names[i], e.text)) ++i;
          if (i == prop.names.size()) BadValue(e, path, "unknown set element " + e.text);
          mask |= 1LL << i;
          if (IsSymbol(",")) {
            Take();
            // A comma promises another element, so [a,] is refused.
            if (IsSymbol("]")) Unexpected("a set element");
          } else if (!IsSymbol("]")) {
            Unexpected("',' or ']'");
          }
        }
        Take();
        Apply(object, prop, t, mask);
        return;
      }
      case TTypeKind::Binary:
        if (t.kind != FormToken::Binary) BadValue(t, path, "binary data in braces is needed");
        Take();
        Apply(object, prop, t, t.bytes);
        return;
      case TTypeKind::Method: {
        if (t.kind != FormToken::Identifier) BadValue(t, path, "a handler name is needed");
        const TMethodInfo* method = form_.ClassInfo().FindMethod(t.text);
        if (!method)
          ThrowReadError(t.line, t.column,
                         "Method " + t.text + " not found in " + form_.ClassName());
        // The handler is bound to the form, even for an event of a nested component. Its std::any
        // must hold exactly the event's function type; the check is left out when the property
        // names no type.
        std::any handler = method->bind(form_);
        if (prop.event_type && handler.type() != *prop.event_type)
          ThrowReadError(t.line, t.column, "Method " + t.text + " does not fit the event " + path);
        Take();
        Apply(object, prop, t, std::move(handler));
        return;
      }
      case TTypeKind::Component:
        if (t.kind != FormToken::Identifier) BadValue(t, path, "a component name is needed");
        Take();
        // Only noted here; ResolveReferences sets the property after the rest of the text is read.
        references_.push_back({&object, &prop, t});
        return;
      case TTypeKind::Class: {
        // Among class properties only a string list takes a value of its own, written as quoted
        // strings in parentheses with no commas between them.
        auto* strings = dynamic_cast<TStrings*>(prop.object(object));
        if (!strings || !IsSymbol("("))
          BadValue(t, path, "set its sub-properties instead (" + path + ".Name = ...)");
        Take();
        // Collected before the list is cleared, so a syntax error among the strings leaves the old
        // contents in place.
        std::vector<std::string> items;
        while (!IsSymbol(")")) items.push_back(Expect(FormToken::String, "a string").text);
        Take();
        try {
          strings->Clear();
          for (const std::string& s : items) strings->Add(s);
        } catch (const rtl::Exception& e) {
          ThrowReadError(t.line, t.column, e.Message());
        }
        return;
      }
    }
  }

  void ResolveReferences() {
    for (const Reference& r : references_) {
      // The form is compared by name first, so a property can refer to the form itself.
      TComponent* target = SameText(r.value.text, form_.Name()) ? static_cast<TComponent*>(&form_)
                                                                : form_.FindComponent(r.value.text);
      if (!target)
        ThrowReadError(r.value.line, r.value.column, "Component " + r.value.text + " not found");
      if (r.prop->object_class && !target->InheritsFrom(*r.prop->object_class))
        ThrowReadError(r.value.line, r.value.column,
                       r.value.text + " is not a " + r.prop->object_class->name);
      // std::any_cast matches the stored type exactly, so the setter receives a plain TComponent*
      // whatever the target's own class is.
      Apply(*r.object, *r.prop, r.value, std::any(target));
    }
  }
};

}  // namespace

// A second registration under the same name replaces the text of the first.
void RegisterFormResource(const std::string& name, std::string text) {
  Resources()[rtl::AsciiUpperCase(name)] = std::move(text);
}

// Points at the map's own string. It stays valid while other names are added, but registering the
// same name again changes the text behind it.
const std::string* FindFormResource(std::string_view name) {
  auto it = Resources().find(rtl::AsciiUpperCase(name));
  return it == Resources().end() ? nullptr : &it->second;
}

// The text must stay alive during the call, since the lexer only views it. After an exception the
// form keeps what was read up to then.
std::vector<TComponent*> ReadFormDescription(TForm& form, std::string_view text) {
  Reader reader(form, text);
  return reader.ReadRoot();
}

}  // namespace vcl
