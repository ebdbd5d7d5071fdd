#pragma once
// A handle of a Java class by name: static calls and static fields.
#include <string>
#include <utility>
#include "engine/java/AndroidJavaObject.h"
#include "engine/java/JavaRegistry.h"

namespace engine {

class AndroidJavaClass {
 public:
  // Raises AndroidJavaException when no such class exists.
  explicit AndroidJavaClass(std::string className);

  const std::string& className() const { return definition_->name; }

  JavaValue CallStaticValue(const std::string& method, const JavaArgs& args) const;
  template <class R = void, class... A>
  R CallStatic(const std::string& method, A&&... args) const {
    return FromJava<R>(CallStaticValue(method, JavaArgs{ToJava(std::forward<A>(args))...}));
  }

  JavaValue GetStaticValue(const std::string& field) const;
  template <class R>
  R GetStatic(const std::string& field) const { return FromJava<R>(GetStaticValue(field)); }
  void SetStaticValue(const std::string& field, const JavaValue& value) const;
  template <class V>
  void SetStatic(const std::string& field, V&& value) const {
    SetStaticValue(field, ToJava(std::forward<V>(value)));
  }

 private:
  const JavaClassDefinition* definition_;
};

}  // namespace engine
