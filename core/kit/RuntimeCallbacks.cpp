/*
 * Turns engine callbacks into static events, raised through RZUtilities::SafeExecute. The five
 * lifecycle callbacks raise the plain event only while the application is playing, then the
 * EditModeIncluded twin in either mode. The three application callbacks have no twin and do not
 * check for play mode.
 */
#include "core/kit/RuntimeCallbacks.h"

#include "core/kit/RZUtilities.h"

#include <exception>
#include <typeinfo>

#include "core/kit/TypeNames.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace Korvane {

void RuntimeCallbacks::Awake() {
  // In play mode both events fire, this one first, so a handler subscribed to both runs twice per
  // callback.
  if (engine::Application::isPlaying()) RZUtilities::SafeExecute(created);
  RZUtilities::SafeExecute(EditModeIncluded::created);
}

void RuntimeCallbacks::Update() {
  if (engine::Application::isPlaying()) RZUtilities::SafeExecute(frame);
  RZUtilities::SafeExecute(EditModeIncluded::frame);
}

void RuntimeCallbacks::LateUpdate() {
  if (engine::Application::isPlaying()) RZUtilities::SafeExecute(lateFrame);
  RZUtilities::SafeExecute(EditModeIncluded::lateFrame);
}

void RuntimeCallbacks::FixedUpdate() {
  if (engine::Application::isPlaying()) RZUtilities::SafeExecute(physicsStep);
  RZUtilities::SafeExecute(EditModeIncluded::physicsStep);
}

void RuntimeCallbacks::OnDestroy() {
  if (engine::Application::isPlaying()) RZUtilities::SafeExecute(destroyed);
  RZUtilities::SafeExecute(EditModeIncluded::destroyed);
}

// The engine's flag is passed on unchanged as the event's argument.
void RuntimeCallbacks::OnApplicationFocus(bool focus) { RZUtilities::SafeExecute(applicationFocus, focus); }
void RuntimeCallbacks::OnApplicationQuit() { RZUtilities::SafeExecute(applicationQuit); }
void RuntimeCallbacks::OnApplicationPause(bool paused) { RZUtilities::SafeExecute(applicationPause, paused); }

}  // namespace Korvane
