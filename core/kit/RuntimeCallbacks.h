#pragma once
// Relays the engine's per-object callbacks to static events, for code that is not a component.
// Each RuntimeCallbacks component placed in a scene raises the events for its own callbacks.

#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "core/kit/MulticastAction.h"
#include "core/kit/RZUtilities.h"
#include "engine/core/Component.h"

namespace Korvane {


class RuntimeCallbacks : public engine::Component {
 public:
  inline static MulticastAction<> created;
  inline static MulticastAction<> frame;
  inline static MulticastAction<> lateFrame;
  inline static MulticastAction<> physicsStep;
  inline static MulticastAction<> destroyed;
  inline static MulticastAction<bool> applicationFocus;
  inline static MulticastAction<> applicationQuit;
  inline static MulticastAction<bool> applicationPause;

  // Twins raised also outside play mode (inside the authoring tools).
  class EditModeIncluded {
   public:
    EditModeIncluded() = delete;

    inline static MulticastAction<> created;
    inline static MulticastAction<> frame;
    inline static MulticastAction<> lateFrame;
    inline static MulticastAction<> physicsStep;
    inline static MulticastAction<> editorDraw;
    inline static MulticastAction<> destroyed;

    static void InternalCreated() { RZUtilities::SafeExecute(created); }
    static void InternalFrame() { RZUtilities::SafeExecute(frame); }
    static void InternalLateFrame() { RZUtilities::SafeExecute(lateFrame); }
    static void InternalPhysicsStep() { RZUtilities::SafeExecute(physicsStep); }
    static void InternalDestroyed() { RZUtilities::SafeExecute(destroyed); }
  };

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focus) override;
  void OnApplicationQuit() override;
  void OnApplicationPause(bool paused) override;
};

}  // namespace Korvane
