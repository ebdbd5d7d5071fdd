/*
 * Reaches a Java class's static methods and fields through its registry definition, looked up once
 * by name. The constructor throws for an unknown class, so the other methods use definition_
 * without a null check. Each access finds its member by name and runs the stored function, or
 * throws an AndroidJavaException whose text starts with the matching Java error.
 */
#include "engine/java/AndroidJavaClass.h"

namespace engine {

AndroidJavaClass::AndroidJavaClass(std::string className)
    : definition_(JavaRegistry::Find(className)) {
  if (!definition_) throw AndroidJavaException("java.lang.ClassNotFoundException: " + className);
}

JavaValue AndroidJavaClass::CallStaticValue(const std::string& method, const JavaArgs& args) const {
  auto it = definition_->staticMethods.find(method);
  if (it == definition_->staticMethods.end())
    throw AndroidJavaException("java.lang.NoSuchMethodError: static " + definition_->name + "." +
                               method);
  return it->second(args);
}

JavaValue AndroidJavaClass::GetStaticValue(const std::string& field) const {
  auto it = definition_->staticFields.find(field);
  // A field registered without a getter is reported as missing too.
  if (it == definition_->staticFields.end() || !it->second.get)
    throw AndroidJavaException("java.lang.NoSuchFieldError: " + definition_->name + "." + field);
  return it->second.get();
}

void AndroidJavaClass::SetStaticValue(const std::string& field, const JavaValue& value) const {
  auto it = definition_->staticFields.find(field);
  if (it == definition_->staticFields.end())
    throw AndroidJavaException("java.lang.NoSuchFieldError: " + definition_->name + "." + field);
  // Checked after the lookup, so a final field gives a different error from an unknown one.
  if (!it->second.set)
    throw AndroidJavaException("java.lang.IllegalAccessException: final field " +
                               definition_->name + "." + field);
  it->second.set(value);
}

}  // namespace engine
