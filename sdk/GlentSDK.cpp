/*
 * Builds toasts and the loading dialog from templates and passes other calls on to the language
 * and A/B services. Make turns a template path into an object or null, and its callers accept
 * null, so a missing template costs only the display. The dialog and the root are held in a
 * service of the current runtime; GlentBehaviour sets the root through InitRoot, and
 * GetSystemCanvas reads it.
 */
#include "sdk/GlentSDK.h"

#include "data/LanguageManager.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "sdk/GlentToast.h"
#include "sdk/Velmo.h"

namespace Glentary {

namespace {

// What the facade keeps lives as long as the run.
struct FacadeState : engine::RuntimeService {
  engine::Ref<engine::GameObject> loadingDialog;
  engine::Ref<engine::GameObject> root;
};

FacadeState& State() { return engine::Runtime::Current().Service<FacadeState>(); }

engine::GameObject* Make(const char* path) {
  engine::Template t = engine::Resources::LoadTemplate(path);
  if (!t) {
    engine::Log::Error(std::string("GlentSDK: the template ") + path + " is missing; nothing is shown");
    return nullptr;
  }
  return engine::Instantiate(t);
}

}  // namespace

void GlentSDK::ShowToastText(const std::string& text) { ShowToastText(text, 3.0f); }

void GlentSDK::ShowToastText(const std::string& text, float seconds) {
  engine::GameObject* object = Make(kToastTemplate);
  if (!object) return;
  auto* toast = object->GetComponent<GlentToast>();
  // Without a GlentToast nothing here would ever close the new object, so it is destroyed at once.
  if (!toast) {
    engine::Log::Error("GlentSDK: the toast template has no GlentToast");
    engine::Destroy(object);
    return;
  }
  toast->Show(text, seconds);
}

void GlentSDK::ShowToast(const std::string& key, float seconds) {
  ShowToastText(LanguageManager::Instance().GetString(key), seconds);
}

// Two requests in flight each show and hide once; a second dialog would outlive both.
void GlentSDK::ShowLoading() {
  FacadeState& s = State();
  if (s.loadingDialog) return;
  s.loadingDialog = Make(kLoadingTemplate);
}

void GlentSDK::HideLoading() {
  FacadeState& s = State();
  // No count is kept: show, show, hide leaves no dialog up, and a second hide finds none and does
  // nothing.
  if (engine::GameObject* dialog = s.loadingDialog.get()) engine::Destroy(dialog);
  s.loadingDialog.reset();
}

engine::GameObject* GlentSDK::LoadingDialog() { return State().loadingDialog.get(); }

::Velmo::ABTest& GlentSDK::ABTest() { return ::Velmo::Velmo::Instance().ABTest(); }

LanguageManager& GlentSDK::Language() { return LanguageManager::Instance(); }

void GlentSDK::InitRoot(engine::GameObject* gameObject) { State().root = gameObject; }
engine::GameObject* GlentSDK::GetRoot() { return State().root.get(); }

engine::Canvas* GlentSDK::GetSystemCanvas() {
  engine::GameObject* root = GetRoot();
  // Null until InitRoot has run, and also when the root has no canvas, so callers must check.
  return root ? root->GetComponent<engine::Canvas>() : nullptr;
}

PushManager& PushManager::Instance() {
  // Made once and kept for the process, unlike the runtime-bound state above.
  static PushManager instance;
  return instance;
}

}  // namespace Glentary
