#pragma once
// The Java classes the program can reach, by their full Java name: static methods, static
// fields and a constructor each. The stand-ins in android/ register themselves here.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include "engine/java/JavaInstance.h"

namespace engine {

struct JavaClassDefinition {
  using StaticMethod = std::function<JavaValue(const JavaArgs&)>;
  struct Field {
    std::function<JavaValue()> get;
    std::function<void(const JavaValue&)> set;  // empty: the field is final
  };
  std::string name;
  std::unordered_map<std::string, StaticMethod> staticMethods;
  std::unordered_map<std::string, Field> staticFields;
  std::function<JavaRef(const JavaArgs&)> construct;  // empty: no public constructor
};

class JavaRegistry {
 public:
  // A second class of the same name is refused with a log line.
  static bool Register(JavaClassDefinition definition);
  // Null when the class is unknown. Definitions stay put once registered.
  static const JavaClassDefinition* Find(std::string_view name);

 private:
  static JavaRegistry& Get();
  std::mutex mutex_;
  std::unordered_map<std::string, std::unique_ptr<JavaClassDefinition>> classes_;
};

}  // namespace engine
