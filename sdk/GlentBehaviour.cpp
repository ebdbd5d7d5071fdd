/*
 * Claims the single facade instance when a root-level component awakes, and from there sets up the
 * facade's root object and log level.
 */
#include "sdk/GlentBehaviour.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "sdk/GlentLog.h"
#include "sdk/GlentSDK.h"

namespace Glentary {

ENGINE_COMPONENT(GlentBehaviour);

namespace {
struct Slot : engine::RuntimeService {
  engine::Ref<GlentBehaviour> instance;
};
Slot& TheSlot() { return engine::Runtime::Current().Service<Slot>(); }
}  // namespace

GlentBehaviour* GlentBehaviour::instance() { return TheSlot().instance.get(); }

void GlentBehaviour::Awake() {
  if (transform().parent()) {
    engine::Log::Error("GlentBehaviour: the facade's object has to be at the root level of the scene");
    return;
  }
  Slot& slot = TheSlot();
  // A later copy destroys its own object and returns before InitRoot, so the first instance and
  // its root stay in place.
  if (slot.instance) {
    engine::Destroy(&gameObject());
    return;
  }
  slot.instance = this;
  engine::DontDestroyOnLoad(&gameObject());
  GlentSDK::InitRoot(&gameObject());
  GlentLog::Initialize(GlentLogLevel::WARNING);
  GlentLog::Log(TAG, "Initializing Analytics");
}

void GlentBehaviour::InitAnalytics() { GlentLog::Log(TAG, "Initializing Analytics"); }

// At 0, waits in game time, such as a toast's, stand still until the game shows again.
void GlentBehaviour::OnHideMolvar(bool isGameShown) { engine::Time::set_timeScale(isGameShown ? 1.0f : 0.0f); }

}  // namespace Glentary
