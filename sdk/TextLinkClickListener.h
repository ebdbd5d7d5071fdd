#pragma once
// Passes the link under a click on its object's rich text to a callback.
#include <functional>
#include <string>
#include "engine/core/Ref.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Text.h"

namespace engine {
class Camera;
}

namespace Korvane {

class TextLinkClickListener : public engine::Component, public engine::IPointerClickHandler {
 public:
  using ClickCallback = std::function<void(const std::string& linkId)>;

  engine::Ref<engine::Text> mText;
  const engine::Camera* mCamera = nullptr;  // none for a screen-space canvas
  ClickCallback mClickCallback;

  void Init(ClickCallback callback, const engine::Camera* camera) {
    mClickCallback = std::move(callback);
    mCamera = camera;
  }
  void Awake() override;
  void OnPointerClick(engine::PointerEventData& eventData) override;
};

}  // namespace Korvane
