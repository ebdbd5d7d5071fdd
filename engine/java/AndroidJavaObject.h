#pragma once
// A handle of a Java object: made by a class's constructor or answered by a call, with
// instance calls by method name. A default handle holds null.
#include <string>
#include <utility>
#include "engine/java/JavaInstance.h"

namespace engine {

class AndroidJavaObject {
 public:
  AndroidJavaObject() = default;
  explicit AndroidJavaObject(JavaRef object) : object_(std::move(object)) {}
  // new className(args...); raises AndroidJavaException for an unknown class or one
  // without a public constructor.
  template <class... A>
  static AndroidJavaObject New(const std::string& className, A&&... args) {
    return Construct(className, JavaArgs{ToJava(std::forward<A>(args))...});
  }
  static AndroidJavaObject Construct(const std::string& className, const JavaArgs& args);

  bool isNull() const { return object_ == nullptr; }
  const JavaRef& raw() const { return object_; }
  // The object's class name; raises on null.
  const std::string& className() const;

  // Raises AndroidJavaException on null (as a null-pointer exception would) or for an
  // unknown method.
  JavaValue CallValue(const std::string& method, const JavaArgs& args) const;
  template <class R = void, class... A>
  R Call(const std::string& method, A&&... args) const {
    return FromJava<R>(CallValue(method, JavaArgs{ToJava(std::forward<A>(args))...}));
  }
  // A static method of the object's class, called through the object.
  JavaValue CallStaticValue(const std::string& method, const JavaArgs& args) const;
  template <class R = void, class... A>
  R CallStatic(const std::string& method, A&&... args) const {
    return FromJava<R>(CallStaticValue(method, JavaArgs{ToJava(std::forward<A>(args))...}));
  }

 private:
  JavaRef object_;
};

// An object answer read straight into a handle.
template <>
inline AndroidJavaObject FromJava<AndroidJavaObject>(const JavaValue& value) {
  return AndroidJavaObject(FromJava<JavaRef>(value));
}

}  // namespace engine
