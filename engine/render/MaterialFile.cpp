/*
 * Turns JSON text into a Material, checking each value's type and range before applying it. The
 * helpers report failure by returning false, and Parse then logs a warning and goes on with the
 * next entry, leaving that property at its default. Only a document that is not an object ends in
 * null.
 */
#include "engine/render/MaterialFile.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/data/JsonText.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

using nlohmann::json;

bool FiniteFloat(const json& j, float& out) {
  if (!j.is_number()) return false;
  double d = j.get<double>();
  // The range is checked before narrowing, because converting a double beyond float's range is
  // undefined. A value such as 1e39 is rejected, and out is left untouched.
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
    return false;
  out = static_cast<float>(d);
  return true;
}

bool ReadColor(const json& j, Color& out) {
  if (!j.is_array() || j.size() < 3 || j.size() > 4) return false;
  // Alpha starts at 1, so [1, 0, 0] reads as opaque red. Components gather in this array so that
  // out changes only when all of them are valid.
  float c[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < j.size(); ++i)
    if (!FiniteFloat(j[i], c[i])) return false;
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

bool ReadVector2(const json& j, Vector2& out) {
  if (!j.is_array() || j.size() != 2) return false;
  // A bad second element can leave out.x already written, so callers use the vector only on true.
  return FiniteFloat(j[0], out.x) && FiniteFloat(j[1], out.y);
}

}  // namespace

MaterialPtr MaterialFile::Parse(std::string_view text, const std::string& name) {
  // Text that fails to parse becomes a null JSON value and takes the same error path as a
  // non-object.
  json doc = JsonText::Parse(text).value_or(json());
  if (!doc.is_object()) {
    Log::Error("Material '" + name + "': not a JSON object; no material");
    return nullptr;
  }
  auto warn = [&name](const std::string& what) {
    Log::Warning("Material '" + name + "': " + what + "; skipped");
  };

  auto material = std::make_shared<Material>();
  // "Materials/Red" becomes "Red". Without a slash find_last_of returns npos, and adding 1 wraps
  // to 0, which keeps the whole name.
  material->name = name.substr(name.find_last_of('/') + 1);
  if (auto it = doc.find("shader"); it != doc.end()) {
    if (it->is_string() && !it->get_ref<const std::string&>().empty())
      material->set_shader(it->get<std::string>());
    else
      warn("'shader' is not a shader name");
  }
  if (auto it = doc.find("renderQueue"); it != doc.end()) {
    // The range is tested as long long before the int conversion, so a huge number cannot wrap
    // into a valid queue. A value written as 2000.0 is not an integer to the JSON library and is
    // refused.
    if (it->is_number_integer() && it->get<long long>() >= 0 && it->get<long long>() <= 5000)
      material->renderQueue = it->get<int>();
    else
      warn("'renderQueue' is not a queue between 0 and 5000");
  }
  if (auto it = doc.find("colors"); it != doc.end()) {
    if (!it->is_object()) {
      warn("'colors' is not an object of colours");
    } else {
      for (const auto& [prop, value] : it->items()) {
        Color c;
        if (ReadColor(value, c))
          material->SetColor(prop, c);
        else
          warn("colour '" + prop + "' is not [r, g, b] or [r, g, b, a]");
      }
    }
  }
  if (auto it = doc.find("floats"); it != doc.end()) {
    if (!it->is_object()) {
      warn("'floats' is not an object of numbers");
    } else {
      for (const auto& [prop, value] : it->items()) {
        float f;
        if (FiniteFloat(value, f))
          material->SetFloat(prop, f);
        else
          warn("float '" + prop + "' is not a number");
      }
    }
  }
  if (auto it = doc.find("textures"); it != doc.end()) {
    if (!it->is_object()) {
      warn("'textures' is not an object of texture slots");
    } else {
      for (const auto& [prop, slot] : it->items()) {
        if (!slot.is_object()) {
          warn("texture '" + prop + "' is not {\"texture\", \"scale\", \"offset\"}");
          continue;
        }
        // Texture, scale and offset are handled separately, so one bad part does not lose the
        // others. A path that yields no texture sets none and adds no warning here.
        if (auto t = slot.find("texture"); t != slot.end()) {
          if (!t->is_string())
            warn("texture '" + prop + "': 'texture' is not a resource path");
          else if (auto loaded = Resources::Load<Texture2D>(t->get<std::string>()))
            material->SetTexture(prop, std::move(loaded));
        }
        Vector2 v;
        if (auto sc = slot.find("scale"); sc != slot.end()) {
          if (ReadVector2(*sc, v)) material->SetTextureScale(prop, v);
          else warn("texture '" + prop + "': 'scale' is not [x, y]");
        }
        if (auto of = slot.find("offset"); of != slot.end()) {
          if (ReadVector2(*of, v)) material->SetTextureOffset(prop, v);
          else warn("texture '" + prop + "': 'offset' is not [x, y]");
        }
      }
    }
  }
  if (auto it = doc.find("keywords"); it != doc.end()) {
    if (!it->is_array()) {
      warn("'keywords' is not a list");
    } else {
      // Repeated keywords collapse, as the material keeps them in a set.
      for (const json& k : *it) {
        if (k.is_string())
          material->EnableKeyword(k.get<std::string>());
        else
          warn("a keyword is not a text");
      }
    }
  }
  return material;
}

}  // namespace engine
