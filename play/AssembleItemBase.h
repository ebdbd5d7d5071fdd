#pragma once
// An add-on item model on a car: shown or hidden on its mount, animated on and off, and told
// the car's events; it absorbs one hit.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class MeshRenderer;
}

enum class AssembleItem { Shield = 0, Rocket = 1, Shovel = 2, Wing = 3, Gun = 4, Glove = 5, Drill = 6, Shovel2 = 7 };
enum class AssemblePos { Front = 0, Back = 1, TwoSide = 2, Top = 3, Center = 4 };

class AssembleItemBase : public engine::Component {
 public:
  AssembleItem itemID = AssembleItem::Shield;
  float InstallAnimTime = 1;  // s; the uninstall takes half
  engine::Tween tweenInstall, tweenUninstall;
  std::vector<engine::Ref<engine::MeshRenderer>> itemRenderers;

  virtual void EnableItem(bool enable);
  virtual void DoActivatePlayer() {}
  virtual void EnablePlayerOnGround(bool) {}
  virtual void DoLaunch() {}
  virtual void DisableFunction() {}
  virtual void EnableNosAccelerate(bool) {}
  virtual void DoInstall(engine::Vector3 offset, bool isScale);
  virtual void DoUninstall();
  virtual void DoUpdateVisual(bool isDamageProtectionCD, float transparency);

  // The model's parent is its mount; the model's own transform when it has none.
  engine::Transform& Mount() const;

  void Serialize(engine::Fields& f) override;
  void Awake() override;
  void OnDestroy() override;
};

// The enabled mesh renderers under `root` whose objects are active below it, in hierarchy order.
// Read by flags, so it also works while the tree is still waking.
std::vector<engine::Ref<engine::MeshRenderer>> ActiveRenderersUnder(engine::GameObject& root);

// Paints a renderer list as the damage protection's blink, or back to opaque white.
void PaintProtectionBlink(const std::vector<engine::Ref<engine::MeshRenderer>>& renderers, bool protecting,
                          float transparency);
