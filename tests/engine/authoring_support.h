#pragma once
// Test support: a resources folder with one resource of each authored kind.

#include <cstdint>
#include <string>
#include <vector>

#include "audio_test_clips.h"
#include "scene_support.h"

namespace authoringtest {

// The smallest bytes our PNG reader accepts: signature and header chunk.
inline std::string PngHeader(std::uint32_t w, std::uint32_t h) {
  std::string b = "\x89PNG\r\n\x1a\n";
  auto be32 = [&b](std::uint32_t v) {
    for (int i = 3; i >= 0; --i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  be32(13);
  b += "IHDR";
  be32(w);
  be32(h);
  b += std::string("\x08\x06\x00\x00\x00", 5);
  be32(0);  // checksum, not checked
  return b;
}

class AuthoringTest : public scenetest::SceneTest {
 protected:
  AuthoringTest() {
    res.Write("Materials/Red.json",
              R"({"shader": "Toon", "renderQueue": 2000, "colors": {"_BaseColor": [1, 0, 0]},
                  "floats": {"_Smoothness": 0.25}, "keywords": ["_RIM"]})");
    res.Write("Materials/Glass.json", R"({"shader": "Unlit", "renderQueue": 3000})");
    res.Write("PhysicMaterials/Rubber.json", R"({"dynamicFriction": 0.9, "bounciness": 0.3})");
    res.Write("Textures/Icon.png", PngHeader(64, 32));
    std::vector<std::uint8_t> wav = engine::testing::WavBytes(0.5);
    res.Write("Sounds/beep.wav", std::string(wav.begin(), wav.end()));
  }
};

}  // namespace authoringtest
