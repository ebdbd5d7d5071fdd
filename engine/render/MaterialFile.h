#pragma once
// Reads the small JSON material resources under resources/Materials/:
//
//   {"shader": "Toon", "renderQueue": 2000, "colors": {"_BaseColor": [1, 0, 0, 1]},
//    "floats": {"_Smoothness": 0.5}, "keywords": ["_EMISSION"],
//    "textures": {"_MainTex": {"texture": "Textures/Beam", "scale": [4, 1], "offset": [0, 0]}}}
//
// A bad entry is logged and skipped; a file that is not a JSON object gives no material.

#include <string>
#include <string_view>

#include "engine/render/Material.h"

namespace engine {

class MaterialFile {
 public:
  // `name` names the material and the log lines ("Materials/Red").
  static MaterialPtr Parse(std::string_view text, const std::string& name);
};

}  // namespace engine
