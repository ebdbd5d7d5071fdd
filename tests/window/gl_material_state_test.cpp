/*
 * Checks how a material is translated into a shader kind and into blend and depth state. These are
 * plain function calls on materials built in place, so no window or GL context is opened. The
 * state cases go from no material at all, through queue and keyword, to property values that name
 * no blend factor.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/gl/GlMaterialState.h"

using namespace engine;

TEST(GlMaterialStateTest, ShaderNamesMapOntoOurShaders) {
  const std::pair<const char*, ShaderKind> cases[] = {
      {"Standard", ShaderKind::Lit},
      {"Toon/Lit", ShaderKind::Lit},
      {"", ShaderKind::Lit},
      {"Custom/VoxelUnlit", ShaderKind::Unlit},
      {"Particles/Standard Unlit", ShaderKind::Unlit},
      {"Custom/LaserLine", ShaderKind::Unlit},
      {"Custom/WeakPointBreath", ShaderKind::Breath},
      {"Skybox/Procedural", ShaderKind::Skybox},
      {"Custom/ProgressRing", ShaderKind::Ring},
  };
  // The name is printed on failure, since the loop shares one assertion.
  for (const auto& [name, kind] : cases) EXPECT_EQ(ShaderKindFor(name), kind) << name;
}

TEST(GlMaterialStateTest, BlendAndDepthWritesFollowQueueKeywordAndProperties) {
  // A null material is described as opaque with depth writes on.
  EXPECT_FALSE(DescribeMaterial(nullptr).transparent);
  EXPECT_TRUE(DescribeMaterial(nullptr).zWrite);

  Material opaque("Toon");
  EXPECT_FALSE(DescribeMaterial(&opaque).transparent);
  opaque.SetFloat("_ZWrite", 0);
  EXPECT_FALSE(DescribeMaterial(&opaque).zWrite);

  Material fade("Toon");
  // The queue alone makes the material transparent, which turns depth writes off and selects
  // ordinary alpha blending.
  fade.renderQueue = 3000;
  MaterialState s = DescribeMaterial(&fade);
  EXPECT_TRUE(s.transparent);
  EXPECT_FALSE(s.zWrite);
  EXPECT_EQ(s.src, BlendFactor::SrcAlpha);
  EXPECT_EQ(s.dst, BlendFactor::OneMinusSrcAlpha);

  // How the game switches a material to premultiplied transparency at run time.
  Material glass("Toon");
  glass.EnableKeyword("_ALPHAPREMULTIPLY_ON");
  glass.SetInt("_SrcBlend", 1);
  glass.SetInt("_DstBlend", 10);
  // An explicit _ZWrite of 1 wins over the transparent default of no depth writes. The blend
  // numbers 1 and 10 come out as One and OneMinusSrcAlpha.
  glass.SetInt("_ZWrite", 1);
  s = DescribeMaterial(&glass);
  EXPECT_TRUE(s.transparent);
  EXPECT_TRUE(s.premultiplied);
  EXPECT_TRUE(s.zWrite);
  EXPECT_EQ(s.src, BlendFactor::One);
  EXPECT_EQ(s.dst, BlendFactor::OneMinusSrcAlpha);

  Material broken("Toon");
  broken.renderQueue = 3100;
  // Neither 42 nor -1 names a blend factor, so both sides fall back to the usual alpha pair.
  broken.SetFloat("_SrcBlend", 42);
  broken.SetFloat("_DstBlend", -1);
  s = DescribeMaterial(&broken);
  EXPECT_EQ(s.src, BlendFactor::SrcAlpha);
  EXPECT_EQ(s.dst, BlendFactor::OneMinusSrcAlpha);
}
