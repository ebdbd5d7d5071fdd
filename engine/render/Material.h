/*
 * Holds a shader name with the property values, keywords and tags that go with it. Colours, floats
 * and texture slots sit in separate maps keyed by the ids of the shared name table, while keywords
 * and tags are keyed by their text. The string overloads translate the name on every call; the id
 * overloads skip that step.
 */
#pragma once
// A shader by name plus its properties (colours, floats, ints, textures, keywords).

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

// A forward declaration is enough, since shared_ptr can hold an incomplete type.
class Texture;

// Property names map to small integer ids, as shader code looks them up.
int ShaderPropertyToID(const std::string& name);
const std::string& ShaderPropertyName(int id);

struct TextureSlot {
  std::shared_ptr<Texture> texture;
  Vector2 scale = Vector2::one();
  Vector2 offset;
};

class Material {
 public:
  explicit Material(std::string shader = "Standard");
  // Property maps are duplicated, so changing a copy's colour leaves the source alone, but the
  // textures themselves stay shared through their shared_ptr.
  Material(const Material& other) = default;  // copies every property
  Material& operator=(const Material&) = default;

  std::string name;
  const std::string& shader() const { return shader_; }
  void set_shader(std::string shader) { shader_ = std::move(shader); }

  // The game's shaders name their main colour "_BaseColor"; "_Color" is the fallback.
  Color color() const;
  // Writes the name that color() tries first, so it takes effect even when "_Color" is set.
  void set_color(Color c) { SetColor("_BaseColor", c); }

  void SetColor(const std::string& prop, Color c) { colors_[ShaderPropertyToID(prop)] = c; }
  // The id should come from ShaderPropertyToID, because the string overloads find the value under
  // that same id.
  void SetColor(int id, Color c) { colors_[id] = c; }
  Color GetColor(const std::string& prop) const;
  void SetFloat(const std::string& prop, float v) { floats_[ShaderPropertyToID(prop)] = v; }
  void SetFloat(int id, float v) { floats_[id] = v; }
  float GetFloat(const std::string& prop) const;
  // Ints share the float map, so SetInt and SetFloat on one name overwrite each other. Whole
  // numbers are exact up to 16777216 in magnitude, and GetInt cuts a fraction towards zero: 2.7
  // reads as 2.
  void SetInt(const std::string& prop, int v) { SetFloat(prop, static_cast<float>(v)); }
  int GetInt(const std::string& prop) const { return static_cast<int>(GetFloat(prop)); }
  void SetTexture(const std::string& prop, std::shared_ptr<Texture> t);
  void SetTextureScale(const std::string& prop, Vector2 scale);
  void SetTextureOffset(const std::string& prop, Vector2 offset);
  const TextureSlot* GetTexture(const std::string& prop) const;
  bool HasProperty(const std::string& prop) const;

  void EnableKeyword(const std::string& k) { keywords_.insert(k); }
  void DisableKeyword(const std::string& k) { keywords_.erase(k); }
  bool IsKeywordEnabled(const std::string& k) const { return keywords_.count(k) > 0; }
  void SetOverrideTag(const std::string& tag, const std::string& value) { tags_[tag] = value; }
  std::string GetTag(const std::string& tag) const;

  int renderQueue = 2000;  // >= 3000 draws as transparent

 private:
  std::string shader_;
  std::map<int, Color> colors_;
  std::map<int, float> floats_;
  std::map<int, TextureSlot> textures_;
  std::set<std::string> keywords_;
  std::map<std::string, std::string> tags_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
