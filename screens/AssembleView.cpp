/*
 * Shows the screen on entry, then has the in-game manager assemble the player; leaving only hides
 * it.
 */
#include "screens/AssembleView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "play/IngameManager.h"

namespace Korvane {

ENGINE_COMPONENT(AssembleView);

void AssembleView::DoEnter() {
  gameObject().SetActive(true);
  // Without a manager the screen still opens, but nothing is assembled.
  if (IngameManager* ingame = IngameManager::Instance()) ingame->AssemblePlayer();
}

void AssembleView::DoExit() { gameObject().SetActive(false); }

}  // namespace Korvane
