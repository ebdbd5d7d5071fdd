#pragma once
// An object template (prefab) loaded from resources/Prefabs/: a shared, read-only file.

#include <memory>
#include <string>

namespace engine {

struct SceneDocument;

class Template {
 public:
  Template() = default;
  Template(std::shared_ptr<const SceneDocument> document, std::string path)
      : document_(std::move(document)), path_(std::move(path)) {}

  bool valid() const { return document_ != nullptr; }
  explicit operator bool() const { return valid(); }
  const std::string& path() const { return path_; }
  const SceneDocument& document() const { return *document_; }

 private:
  std::shared_ptr<const SceneDocument> document_;
  std::string path_;
};

}  // namespace engine
