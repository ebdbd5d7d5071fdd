/*
 * Keeps a bit mask of active input layers and suspends or resumes the title to match. Initialize
 * subscribes to title, load and pause events, and Start sets the first layers. Later changes edit
 * the mask and then bring the title into line with it, while load events drive the title's fades
 * directly.
 */
#include "core/flow/GameEventManager.h"

#include "core/kit/RuntimeCallbacks.h"
#include "core/flow/TitleManager.h"
#include "engine/core/ComponentRegistry.h"

namespace Korvane {

ENGINE_COMPONENT(GameEventManager);

void GameEventManager::Initialize() {
  // The handlers capture this, so each handle is kept for Shutdown to remove; a handler left
  // behind would call into a destroyed object.
  visibleHandle_ = TitleManager::visible.Add([this] { TitleVisible(); });
  hiddenHandle_ = TitleManager::hidden.Add([this] { TitleHidden(); });
  loadStartedHandle_ = GameManager::loadStarted.Add(
      [this](GameManager::Load load, GameManager::CharacterType type) { OnLoadStarted(load, type); });
  loadFinishedHandle_ = GameManager::loadFinished.Add(
      [this](GameManager::Load load, GameManager::CharacterType type) { OnLoadFinished(load, type); });
  GameManager::SubscribeDependency(this);
  pauseHandle_ = RuntimeCallbacks::applicationPause.Add([this](bool paused) { ApplicationPaused(paused); });
}

void GameEventManager::Shutdown() {
  TitleManager::visible.Remove(visibleHandle_);
  TitleManager::hidden.Remove(hiddenHandle_);
  GameManager::loadStarted.Remove(loadStartedHandle_);
  GameManager::loadFinished.Remove(loadFinishedHandle_);
  GameManager::UnsubscribeDependency(this);
  RuntimeCallbacks::applicationPause.Remove(pauseHandle_);
}

void GameEventManager::Start() {
  Add(Focus);
  LayersUpdatedSuspension();
  Add(Game);
  LayersUpdatedSuspension();
  // The title may already be showing by now, so its current state is read here as well as through
  // the visible event.
  if (TitleManager::IsShowing()) {
    Add(Title);
    LayersUpdatedSuspension();
  }
}

GameEventManager::Layer GameEventManager::Layers() {
  GameEventManager* self = instance();
  // Without an instance the answer is None, so callers need not check for one.
  return self ? self->activeLayers : None;
}

bool GameEventManager::IsTitleMenu() {
  GameEventManager* self = instance();
  return self && IsLayerEnabled(self->activeLayers, Title);
}

void GameEventManager::EnableLayer(Layer layer) {
  Add(layer);
  LayersUpdatedSuspension();
}

void GameEventManager::DisableLayer(Layer layer) {
  Remove(layer);
  LayersUpdatedSuspension();
}

// Suspends directly: with Menu just added, LayersUpdatedSuspension could only reach the same
// result.
void GameEventManager::MenuOpened() {
  Add(Menu);
  TitleManager::Suspend();
}

// Closing must look at the whole mask: if Message is still active when Menu goes, the title stays
// suspended.
void GameEventManager::MenuClosed() { DisableLayer(Menu); }

void GameEventManager::MessageActivated() {
  Add(Message);
  TitleManager::Suspend();
}

void GameEventManager::MessageDeactivated() { DisableLayer(Message); }

// Losing the application's focus removes only the Focus bit; an open menu or message is still in
// the mask on return.
void GameEventManager::ApplicationPaused(bool paused) {
  if (paused)
    Remove(Focus);
  else
    Add(Focus);
  LayersUpdatedSuspension();
}

void GameEventManager::OnLoadStarted(GameManager::Load load, GameManager::CharacterType) {
  // Only the startup load fades the title in; any other load hides it at once. OnLoadFinished
  // fades out after either kind.
  if (load == GameManager::Load::Startup)
    TitleManager::FadeIn();
  else
    TitleManager::HideAll();
}

void GameEventManager::OnLoadFinished(GameManager::Load, GameManager::CharacterType) { TitleManager::FadeOut(); }

void GameEventManager::LayersUpdatedSuspension() {
  // Either bit is enough to suspend. Focus, Game and Title have no say here, so a pause alone does
  // not suspend the title.
  if (activeLayers & (Menu | Message))
    TitleManager::Suspend();
  else
    TitleManager::Resume();
}

}  // namespace Korvane
