#pragma once
// Base of the in-process objects that stand in for Java objects: a class name and
// instance methods by name.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include "engine/java/JavaValue.h"

namespace engine {

class JavaInstance : public std::enable_shared_from_this<JavaInstance> {
 public:
  using Method = std::function<JavaValue(const JavaArgs&)>;

  explicit JavaInstance(std::string className) : className_(std::move(className)) {}
  virtual ~JavaInstance() = default;
  JavaInstance(const JavaInstance&) = delete;
  JavaInstance& operator=(const JavaInstance&) = delete;

  const std::string& className() const { return className_; }
  bool HasMethod(const std::string& name) const { return methods_.count(name) != 0; }
  // Raises AndroidJavaException when the object has no such method.
  JavaValue Call(const std::string& method, const JavaArgs& args);
  // A static method of the object's class called through the object: the object's own binding
  // when it has one (a stand-in tied to its runtime), else the registered class's.
  JavaValue CallStatic(const std::string& method, const JavaArgs& args);

 protected:
  // Subclasses list their methods in their constructor.
  void Define(std::string name, Method method) { methods_[std::move(name)] = std::move(method); }
  void DefineStatic(std::string name, Method method) { statics_[std::move(name)] = std::move(method); }

 private:
  std::string className_;
  std::unordered_map<std::string, Method> methods_;
  std::unordered_map<std::string, Method> statics_;
};

}  // namespace engine
