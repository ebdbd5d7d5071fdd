/*
 * Brings a button up by activating its root object before the Init and UpdateButtonState hooks
 * run, and takes it down in reverse, Uninit first and then the root.
 */
#include "screens/HomeButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace Korvane {

ENGINE_COMPONENT(HomeButton);

void HomeButton::Serialize(engine::Fields& f) { f("btnRoot", btnRoot); }

void HomeButton::OnShow() {
  ShowRoot(true);
  Init();
  UpdateButtonState();
}

void HomeButton::OnHide() {
  Uninit();
  ShowRoot(false);
}

void HomeButton::ShowRoot(bool show) {
  if (engine::GameObject* root = btnRoot.get()) root->SetActive(show);
}

}  // namespace Korvane
