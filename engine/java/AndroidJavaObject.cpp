/*
 * Creates Java objects by class name and forwards calls by method name to the JavaInstance a
 * handle holds. Construct goes through the registry; the calls go straight to the object, which
 * looks up the method itself. Each use of the object checks for null first, so an empty handle
 * throws an AndroidJavaException instead of dereferencing null.
 */
#include "engine/java/AndroidJavaObject.h"

#include "engine/java/JavaRegistry.h"

namespace engine {

AndroidJavaObject AndroidJavaObject::Construct(const std::string& className, const JavaArgs& args) {
  const JavaClassDefinition* definition = JavaRegistry::Find(className);
  if (!definition) throw AndroidJavaException("java.lang.ClassNotFoundException: " + className);
  // The class is known here but has no public constructor, which Java names <init>.
  if (!definition->construct)
    throw AndroidJavaException("java.lang.NoSuchMethodError: " + className + ".<init>");
  return AndroidJavaObject(definition->construct(args));
}

const std::string& AndroidJavaObject::className() const {
  if (!object_) throw AndroidJavaException("java.lang.NullPointerException");
  return object_->className();
}

JavaValue AndroidJavaObject::CallValue(const std::string& method, const JavaArgs& args) const {
  if (!object_)
    throw AndroidJavaException("java.lang.NullPointerException: call of " + method + " on null");
  return object_->Call(method, args);
}

JavaValue AndroidJavaObject::CallStaticValue(const std::string& method, const JavaArgs& args) const {
  if (!object_)
    throw AndroidJavaException("java.lang.NullPointerException: static call of " + method + " on null");
  return object_->CallStatic(method, args);
}

}  // namespace engine
