#pragma once
// A first launch of the game on its own resources up to the home screen, with short ways to
// the screens and their widgets.

#include <filesystem>

#include "core/flow/ViewManager.h"
#include "engine/core/GameObject.h"
#include "engine/storage_temp_folder.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "launch/LaunchFlowSupport.h"
#include "play/PointerListener.h"
#include "screens/IngameViewManager.h"
#include "screens/MainView.h"
#include "screens/PlayingView.h"
#include "screens/SettingsPopupSubView.h"

namespace screenstest {

inline Korvane::IngameViewManager* Screens() {
  Korvane::ViewManager* root = Korvane::ViewManager::Instance();
  return root ? root->IngameViewManager() : nullptr;
}
inline Korvane::MainView* Home() { return Screens() ? Screens()->mainView.get() : nullptr; }
inline Korvane::PlayingView* Playing() { return Screens() ? Screens()->playingView.get() : nullptr; }
inline Korvane::SettingsPopupSubView* Settings() { return Home() ? Home()->subviewSettings.get() : nullptr; }
inline bool Shown(const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }
inline bool Shown(const engine::GameObject* o) { return o && o->activeInHierarchy(); }

template <class T>
void TapOn(launchtest::LaunchRun& run, T* widget) {
  run.input.TapOn(*widget->gameObject().template GetComponent<engine::RectTransform>());
}

}  // namespace screenstest
