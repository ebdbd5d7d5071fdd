/*
 * Reduces a material to the few settings the backend draws by: ShaderKindFor picks the shader from
 * the name, and DescribeMaterial adds blending and depth writes from the keyword, queue, tag and
 * properties.
 */
#include "engine/render/gl/GlMaterialState.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/render/Material.h"

namespace engine {
namespace {

std::string Lower(std::string s) {
  // tolower is undefined for negative values, hence the unsigned char parameter.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool Has(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

BlendFactor FactorOr(const Material& m, const char* prop, BlendFactor fallback) {
  if (!m.HasProperty(prop)) return fallback;
  float v = m.GetFloat(prop);
  // The range is checked before rounding, so 4.6 becomes 5 (SrcAlpha) while 10.3 falls back;
  // whatever passes is a declared enumerator.
  if (!std::isfinite(v) || v < 0 || v > 10) return fallback;
  return static_cast<BlendFactor>(static_cast<int>(std::lround(v)));
}

}  // namespace

ShaderKind ShaderKindFor(const std::string& shaderName) {
  std::string name = Lower(shaderName);
  if (Has(name, "skybox")) return ShaderKind::Skybox;
  if (Has(name, "breath")) return ShaderKind::Breath;
  // Tested before the unlit words, so "Unlit/Ring" becomes a Ring.
  if (Has(name, "ring")) return ShaderKind::Ring;
  if (Has(name, "unlit") || Has(name, "particle") || Has(name, "line") || Has(name, "laser"))
    return ShaderKind::Unlit;
  return ShaderKind::Lit;
}

MaterialState DescribeMaterial(const Material* material) {
  MaterialState s;
  if (!material) return s;
  s.kind = ShaderKindFor(material->shader());
  s.premultiplied = material->IsKeywordEnabled("_ALPHAPREMULTIPLY_ON");
  s.transparent = material->renderQueue >= 3000 || s.premultiplied ||
                  material->GetTag("RenderType") == "Transparent";
  if (s.transparent) {
    // Premultiplied colour already carries its alpha, so the source factor defaults to One;
    // SrcAlpha would apply alpha twice.
    s.src = FactorOr(*material, "_SrcBlend",
                     s.premultiplied ? BlendFactor::One : BlendFactor::SrcAlpha);
    s.dst = FactorOr(*material, "_DstBlend", BlendFactor::OneMinusSrcAlpha);
    // Transparent materials write depth only when they ask for it; opaque ones write it unless
    // they opt out.
    s.zWrite = material->HasProperty("_ZWrite") && material->GetFloat("_ZWrite") > 0.5f;
  } else {
    s.zWrite = !material->HasProperty("_ZWrite") || material->GetFloat("_ZWrite") > 0.5f;
  }
  return s;
}

}  // namespace engine
