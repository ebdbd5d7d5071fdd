#pragma once
// How a material draws in the GL backend: which of our shaders, blending and depth writes.

#include <string>

namespace engine {

class Material;

// Our handful of shaders; every material shader name maps onto one of them.
enum class ShaderKind { Lit, Unlit, Breath, Skybox, Ring };

// Blend factors by the numbers materials store in "_SrcBlend"/"_DstBlend".
enum class BlendFactor {
  Zero = 0, One = 1, DstColor = 2, SrcColor = 3, OneMinusDstColor = 4, SrcAlpha = 5,
  OneMinusSrcColor = 6, DstAlpha = 7, OneMinusDstAlpha = 8, SrcAlphaSaturate = 9,
  OneMinusSrcAlpha = 10
};

struct MaterialState {
  ShaderKind kind = ShaderKind::Lit;
  bool transparent = false;
  bool premultiplied = false;  // colour is multiplied by alpha in the shader
  bool zWrite = true;
  BlendFactor src = BlendFactor::One;
  BlendFactor dst = BlendFactor::Zero;
};

// Case-insensitive by name: "...Unlit..."/"...Particle..."/"...Line..."/"...Laser..." draw
// unlit, "...Breath..." lit with a pulsing glow, "Skybox..." only colours the sky, "...Ring..."
// an unlit progress ring on a quad (the arc of "_Angle" degrees, clockwise from the quad's
// top, between "_InnerRadius" and the edge, both fractions of the half width), anything else
// (standard, toon, unknown) lit.
ShaderKind ShaderKindFor(const std::string& shaderName);

// A null material draws as opaque white lit geometry. Blend factors outside the known
// range fall back to the defaults of the mode.
MaterialState DescribeMaterial(const Material* material);

}  // namespace engine
