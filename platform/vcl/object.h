// The roots of the class hierarchy: TObject (every object that carries class information and
// published properties) and TPersistent (objects a form description can fill in).
#pragma once

#include <string>

namespace vcl {

struct TClassInfo;

class TObject {
 public:
  virtual ~TObject() = default;
  // The class information of the object's own (most derived) class.
  virtual const TClassInfo& ClassInfo() const;
  static const TClassInfo& StaticClassInfo();
  const std::string& ClassName() const;
  // True when the object's class is CLASS_INFO or derives from it.
  bool InheritsFrom(const TClassInfo& class_info) const;
};

// Sub-objects such as TFont, TStrings and TIcon, and all components.
class TPersistent : public TObject {
 public:
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
  static const TClassInfo& StaticClassInfo();
};

}  // namespace vcl

// Declares a class's class information; put it in the class body of every class that has
// published properties, methods or fields (and of every class the form reader constructs).
// Define StaticClassInfo() in the source file with vcl::ClassBuilder (class_builder.h).
#define VCL_CLASS_INFO()                                \
 public:                                                \
  static const ::vcl::TClassInfo& StaticClassInfo();    \
  const ::vcl::TClassInfo& ClassInfo() const override { \
    return StaticClassInfo();                           \
  }
