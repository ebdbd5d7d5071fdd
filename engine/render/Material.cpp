/*
 * Stores and looks up material properties by integer id. A process-wide table gives each new
 * property name the next id, and the string-based accessors translate through it before searching
 * the material's own maps. A getter for an absent colour, float or tag returns a default, while an
 * absent texture slot gives null.
 */
#include "engine/render/Material.h"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {
// ids and names are inverses: names[ids[n]] == n. Entries are not removed, so an id keeps its
// meaning for the whole run; both containers are touched under the mutex.
struct PropertyTable {
  std::mutex mutex;
  std::unordered_map<std::string, int> ids;
  std::vector<std::string> names;
};
PropertyTable& Table() {
  static PropertyTable table;
  return table;
}
}  // namespace

int ShaderPropertyToID(const std::string& name) {
  PropertyTable& t = Table();
  std::lock_guard lock(t.mutex);
  // The candidate id is the next index in names, so with two names known a third gets id 2. A
  // known name keeps its old id and names must not grow. Lookups through the getters register
  // unknown names too.
  auto [it, inserted] = t.ids.try_emplace(name, static_cast<int>(t.names.size()));
  if (inserted) t.names.push_back(name);
  return it->second;
}

const std::string& ShaderPropertyName(int id) {
  static const std::string none;
  PropertyTable& t = Table();
  std::lock_guard lock(t.mutex);
  return id >= 0 && id < static_cast<int>(t.names.size()) ? t.names[static_cast<size_t>(id)] : none;
}

Material::Material(std::string shader) : shader_(std::move(shader)) {}

Color Material::color() const {
  if (auto it = colors_.find(ShaderPropertyToID("_BaseColor")); it != colors_.end()) return it->second;
  if (auto it = colors_.find(ShaderPropertyToID("_Color")); it != colors_.end()) return it->second;
  return Color::white();
}

Color Material::GetColor(const std::string& prop) const {
  auto it = colors_.find(ShaderPropertyToID(prop));
  return it != colors_.end() ? it->second : Color::white();
}

float Material::GetFloat(const std::string& prop) const {
  auto it = floats_.find(ShaderPropertyToID(prop));
  return it != floats_.end() ? it->second : 0.0f;
}

void Material::SetTexture(const std::string& prop, std::shared_ptr<Texture> t) {
  // Indexing creates the slot if needed and leaves an existing scale and offset alone, so the
  // three texture setters can be called in any order.
  textures_[ShaderPropertyToID(prop)].texture = std::move(t);
}

void Material::SetTextureScale(const std::string& prop, Vector2 scale) {
  textures_[ShaderPropertyToID(prop)].scale = scale;
}

void Material::SetTextureOffset(const std::string& prop, Vector2 offset) {
  textures_[ShaderPropertyToID(prop)].offset = offset;
}

// A slot made by setting just a scale or offset is returned with a null texture, so callers need
// to test both the pointer and its texture.
const TextureSlot* Material::GetTexture(const std::string& prop) const {
  auto it = textures_.find(ShaderPropertyToID(prop));
  return it != textures_.end() ? &it->second : nullptr;
}

bool Material::HasProperty(const std::string& prop) const {
  int id = ShaderPropertyToID(prop);
  return colors_.count(id) || floats_.count(id) || textures_.count(id);
}

std::string Material::GetTag(const std::string& tag) const {
  auto it = tags_.find(tag);
  return it != tags_.end() ? it->second : std::string();
}

}  // namespace engine
