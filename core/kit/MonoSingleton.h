#pragma once
// Base of self-creating singletons: the first access makes a persistent holder object carrying
// the component; when the holder or the component is gone, the next access makes a fresh one.

#include <memory>

#include "core/kit/TypeNames.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace Korvane {

template <class T>
class MonoSingleton : public engine::Component {
 public:
  static T* Instance() {
    // A lone dead component would otherwise be answered as the instance.
    if (!mInstanceObject || !mInstance) {
      DestoryInstance();
      CreateInstance();
    }
    return mInstance.get();
  }

  static T* CreateInstance() {
    if (mInstance) return mInstance.get();
    if (mInstanceObject) engine::Destroy(mInstanceObject.get());
    engine::GameObject* holder = engine::GameObject::Create(SimpleTypeName<T>());
    mInstanceObject = holder;
    engine::DontDestroyOnLoad(holder);
    // The slot is filled before the component wakes, so its Awake may use Instance().
    auto component = std::make_unique<T>();
    mInstance = component.get();
    holder->AddComponent(std::move(component), engine::CallbacksOf<T>());
    return mInstance.get();
  }

  // The name is spelled so by the game's callers.
  static void DestoryInstance() {
    mInstance.reset();
    if (mInstanceObject) engine::Destroy(mInstanceObject.get());
    mInstanceObject.reset();
  }

 private:
  inline static engine::Ref<T> mInstance;
  inline static engine::Ref<engine::GameObject> mInstanceObject;
};

}  // namespace Korvane
