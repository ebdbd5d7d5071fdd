#pragma once
// The second facade's root component: at the scene's root it becomes the one instance, kept
// across scene loads, and sets the facade's log level. The game's scenes need not hold it.
#include "engine/core/Component.h"

namespace Glentary {

class GlentBehaviour : public engine::Component {
 public:
  static constexpr const char* TAG = "Glent";
  static GlentBehaviour* instance();

  void Awake() override;
  void InitAnalytics();
  // The engine's time scale: 1 while the game shows, 0 while it is hidden.
  void OnHideMolvar(bool isGameShown);
};

}  // namespace Glentary
