/*
 * Drives an item model's install and uninstall animations and its blink during damage protection.
 * Awake collects the renderers that DoUpdateVisual later repaints through PaintProtectionBlink.
 * Both animations move the mount, normally the model's parent, and the uninstall also spins the
 * model itself, so the two tweens must not run at once.
 */
#include "play/AssembleItemBase.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "play/GameLogic.h"

ENGINE_COMPONENT(AssembleItemBase);

void PaintProtectionBlink(const std::vector<engine::Ref<engine::MeshRenderer>>& renderers, bool protecting,
                          float transparency) {
  // Falls back to looking the property up by name when there is no GameLogic instance.
  const int baseColor = GameLogic::Instance() ? GameLogic::Instance()->ToonyShaderID_BaseColor
                                              : engine::ShaderPropertyToID("_BaseColor");
  for (const auto& ref : renderers) {
    engine::MeshRenderer* r = ref.get();
    if (!r) continue;
    for (const engine::MaterialPtr& m : r->materials()) {
      if (!m) continue;
      GameLogic::SwitchMaterialRenderingMode(*m, !protecting);
      // Our models carry their colour in the base colour, so only its alpha blinks.
      engine::Color c = m->color();
      // Ending the protection sets alpha to 1 rather than to an earlier value, so a material that
      // was translucent before comes back opaque.
      c.a = protecting ? transparency : 1.0f;
      m->SetColor(baseColor, c);
    }
  }
}

void AssembleItemBase::Serialize(engine::Fields& f) {
  int id = static_cast<int>(itemID);
  f("itemID", id);
  // Ids outside the enum are pulled to its nearest end: 12 becomes Shovel2 and -1 becomes Shield.
  itemID = static_cast<AssembleItem>(std::clamp(id, 0, 7));
  f("InstallAnimTime", InstallAnimTime);
}

std::vector<engine::Ref<engine::MeshRenderer>> ActiveRenderersUnder(engine::GameObject& root) {
  std::vector<engine::Ref<engine::MeshRenderer>> out;
  for (engine::MeshRenderer* r : root.GetComponentsInChildren<engine::MeshRenderer>(true)) {
    if (!r->enabled()) continue;
    bool active = true;
    // Climbs from the renderer's object to the root, testing each object's own flag, the root's
    // included. It stops there, so inactive objects above the root do not matter.
    for (engine::Transform* t = &r->transform(); t && active; t = t == &root.transform() ? nullptr : t->parent())
      active = t->gameObject().activeSelf();
    if (active) out.emplace_back(r);
  }
  return out;
}

// Taken once, so renderers that are switched on later do not join the blink.
void AssembleItemBase::Awake() { itemRenderers = ActiveRenderersUnder(gameObject()); }

// The tween callbacks hold raw pointers to the mount and model, so they are stopped with the
// component.
void AssembleItemBase::OnDestroy() {
  tweenInstall.Kill();
  tweenUninstall.Kill();
}

engine::Transform& AssembleItemBase::Mount() const {
  engine::Transform* parent = transform().parent();
  return parent ? *parent : transform();
}

void AssembleItemBase::EnableItem(bool enable) { gameObject().SetActive(enable); }

// The mount's pose at the call is the end of the animation, so it must already be in place. With
// isScale the offset is a factor per axis: a scale of 2 and an offset of 0.5 start at 1. Otherwise
// it is added to the world position.
void AssembleItemBase::DoInstall(engine::Vector3 offset, bool isScale) {
  engine::Transform* mount = &Mount();
  tweenInstall.Kill();
  if (isScale) {
    const engine::Vector3 end = mount->localScale();
    const engine::Vector3 start = engine::Vector3{end.x * offset.x, end.y * offset.y, end.z * offset.z};
    mount->set_localScale(start);
    tweenInstall = engine::tween::Float(0, 1, InstallAnimTime, [mount, start, end](float t) {
                     // InBack dips below 0 at first; the clamp holds the mount at its start
                     // instead of letting it overshoot backwards.
                     mount->set_localScale(engine::Vector3::Lerp(start, end, std::clamp(t, 0.0f, 1.0f)));
                   })
                       .SetEase(engine::Ease::InBack)
                       .SetLink(mount);
  } else {
    const engine::Vector3 end = mount->position();
    const engine::Vector3 start = end + offset;
    mount->set_position(start);
    tweenInstall = engine::tween::Float(0, 1, InstallAnimTime, [mount, start, end](float t) {
                     mount->set_position(engine::Vector3::Lerp(start, end, std::clamp(t, 0.0f, 1.0f)));
                   })
                       .SetEase(engine::Ease::InBack)
                       .SetLink(mount);
  }
}

void AssembleItemBase::DoUninstall() {
  // A hit during the install: the install must stop driving the mount first.
  tweenInstall.Kill();
  tweenUninstall.Kill();
  engine::Transform* mount = &Mount();
  engine::Transform* model = &transform();
  const engine::Vector3 start = mount->localPosition();
  const engine::Vector3 startEuler = model->localEulerAngles();
  const engine::Vector3 end = start + engine::Vector3{0, 0, -3};
  engine::GameObject* object = &gameObject();
  object->SetActive(true);
  // Slides the mount 3 units along its local -z while the model turns 270 degrees about y, in half
  // the install time.
  tweenUninstall = engine::tween::Float(0, 1, InstallAnimTime * 0.5f, [mount, model, start, end](float t) {
                     const float k = std::clamp(t, 0.0f, 1.0f);
                     mount->set_localPosition(engine::Vector3::Lerp(start, end, k));
                     model->set_localEulerAngles({0, 270 * k, 0});
                   })
                       .SetEase(engine::Ease::Linear)
                       .SetLink(this)
                       .OnComplete([mount, model, object, start, startEuler] {
                         // The pose is restored before the object is hidden, so the next install
                         // finds the mount where it started.
                         mount->set_localPosition(start);
                         model->set_localEulerAngles(startEuler);
                         object->SetActive(false);
                       });
}

void AssembleItemBase::DoUpdateVisual(bool isDamageProtectionCD, float transparency) {
  PaintProtectionBlink(itemRenderers, isDamageProtectionCD, transparency);
}
