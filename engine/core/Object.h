#pragma once
// Base of engine objects (game objects and components): name, id and a liveness token.

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  int GetInstanceID() const { return id_; }

  // Shared with every Ref to this object; expires when the object is freed.
  std::weak_ptr<const void> LivenessToken() const { return token_; }

 protected:
  std::string name_;

 private:
  int id_;
  std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
};

}  // namespace engine
