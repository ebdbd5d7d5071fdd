#pragma once
// Base of the persistent managers: the first instance of each type keeps the slot and survives
// scene loads; a later copy removes itself before it initialises.

#include "core/kit/TypeNames.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace Korvane {

template <class T = void>
class PersistentBehaviour;

// The non-generic base (PersistentBehaviour<>): one object may carry several persistent
// managers, and a duplicate counts them to know what to remove.
template <>
class PersistentBehaviour<void> : public engine::Component {
 protected:
  PersistentBehaviour() = default;
};

template <class T>
class PersistentBehaviour : public PersistentBehaviour<void> {
 public:
  // The live instance, or null.
  static T* instance() { return instance_.get(); }

  void Awake() final {
    if (instance_) {
      isSelfDestructing_ = true;
      SelfDestruct();
      return;
    }
    T* self = dynamic_cast<T*>(this);
    if (!self) engine::Log::Error("PersistentBehaviour could not cast to " + FullTypeName<T>());
    instance_ = self;
    transform().SetParent(nullptr, true);
    engine::DontDestroyOnLoad(&gameObject());
    Initialize();
  }

  void OnDestroy() final {
    if (!isSelfDestructing_) {
      // Only the slot's own holder empties it: a component that failed its cast must not
      // evict the instance that came after it.
      if (instance_.get() == dynamic_cast<T*>(this)) instance_.reset();
      Shutdown();
    }
    isSelfDestructing_ = false;
  }

 protected:
  PersistentBehaviour() = default;

  static void SetInstance(T* behaviour) { instance_ = behaviour; }
  bool isSelfDestructing() const { return isSelfDestructing_; }

  virtual void Initialize() = 0;
  virtual void Shutdown() = 0;

 private:
  void SelfDestruct() {
    if (gameObject().template GetComponents<PersistentBehaviour<>>().size() > 1)
      engine::Destroy(this);
    else
      engine::Destroy(&gameObject());
  }

  // A Ref reads null once its holder is freed, so a destroyed runtime leaves no stale slot.
  inline static engine::Ref<T> instance_;
  bool isSelfDestructing_ = false;
};

}  // namespace Korvane
