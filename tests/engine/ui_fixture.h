/*
 * Gives UI tests a running engine with a canvas ready for use, plus helpers to put objects on it.
 * The constructor sets the resolution first, because Screen is shared state and an earlier test
 * may have changed it, and ends with a frame so that tests start from a settled scene.
 */
#pragma once
// A runtime with a 1080x1920 screen and one canvas scaled against that reference width.

#include "engine/core/GameObject.h"
#include "engine/testing/Runner.h"
#include "engine/testing/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

struct UiFixture {
  // Declared before input, which is built from it; members are initialised in this order.
  engine::testing::Runner runner;
  engine::testing::ScriptedInput input{runner};
  engine::Canvas* canvas = nullptr;
  engine::CanvasScaler* scaler = nullptr;

  UiFixture() {
    engine::Screen::SetResolution(1080, 1920);
    engine::GameObject* root = engine::CreateUIObject("Canvas");
    canvas = root->AddComponent<engine::Canvas>();
    scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->set_uiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->set_referenceResolution({1080, 1920});
    runner.Frame();
  }

  engine::Transform& root() { return canvas->transform(); }

  // A centred rectangle of the given size at an offset from the parent's centre.
  static engine::RectTransform& Place(engine::GameObject* object, engine::Vector2 at, engine::Vector2 size) {
    auto* rt = object->GetComponent<engine::RectTransform>();
    rt->set_sizeDelta(size);
    rt->set_anchoredPosition(at);
    return *rt;
  }

  // Without a parent the object goes directly under the canvas. It is placed before the component
  // is added, so the component starts with its final rectangle.
  template <class T>
  T* Make(const char* name, engine::Vector2 at, engine::Vector2 size, engine::Transform* parent = nullptr) {
    engine::GameObject* object = engine::CreateUIObject(name, parent ? parent : &root());
    Place(object, at, size);
    return object->AddComponent<T>();
  }
};
