#pragma once
// Base of scene singletons: the first instance of each type keeps the slot until its scene goes;
// a second one destroys its own object and logs.

#include "core/kit/TypeNames.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace Korvane {

template <class T>
class SingletonBehaviour : public engine::Component {
 public:
  // The live instance, or null.
  static T* instance() { return instance_.get(); }
  // True between initialisation and destruction.
  bool isInitialized() const { return isInitialized_; }

  void Awake() final {
    if (instance_) {
      isSelfDestructing_ = true;
      engine::Destroy(&gameObject());
      engine::Log::Error("Multiple instances of " + FullTypeName<T>() + " detected");
      return;
    }
    T* self = dynamic_cast<T*>(this);
    if (!self) engine::Log::Error("SingletonBehaviour could not cast to " + FullTypeName<T>());
    instance_ = self;
    Initialize();
    isInitialized_ = true;
  }

  void OnDestroy() final {
    if (!isSelfDestructing_) {
      if (instance_.get() == dynamic_cast<T*>(this)) instance_.reset();
      Shutdown();
      isInitialized_ = false;
    }
    isSelfDestructing_ = false;
  }

 protected:
  SingletonBehaviour() = default;

  // The enable and disable hooks are the component's own OnEnable and OnDisable.
  virtual void Initialize() = 0;
  virtual void Shutdown() = 0;

 private:
  inline static engine::Ref<T> instance_;
  bool isInitialized_ = false;
  bool isSelfDestructing_ = false;
};

}  // namespace Korvane
