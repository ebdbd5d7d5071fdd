/*
 * Turns engine callbacks into raises of the static events. The five object callbacks raise the
 * play-mode event first and then its EditModeIncluded twin, so during play a handler added to both
 * runs twice, and outside play just the twin is raised. Focus, quit and pause have no twin and are
 * raised in either mode.
 */
#include "core/RuntimeCallbacks.h"

#include <exception>
#include <typeinfo>

#include "core/TypeNames.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace Korvane {

void LogRuntimeCallbackFailure(std::exception_ptr failure) {
  try {
    // Rethrowing is how the stored exception gets its type back. The pointer must not be null;
    // Raise meets this by calling from inside its catch block.
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    engine::Log::Exception(FullTypeName(typeid(e)), e.what());
  } catch (...) {
    engine::Log::Exception("unknown exception", "a runtime callback handler threw a non-exception");
  }
}

void RuntimeCallbacks::Awake() {
  if (engine::Application::isPlaying()) created.Raise();
  EditModeIncluded::created.Raise();
}

void RuntimeCallbacks::Update() {
  if (engine::Application::isPlaying()) frame.Raise();
  EditModeIncluded::frame.Raise();
}

void RuntimeCallbacks::LateUpdate() {
  if (engine::Application::isPlaying()) lateFrame.Raise();
  EditModeIncluded::lateFrame.Raise();
}

void RuntimeCallbacks::FixedUpdate() {
  if (engine::Application::isPlaying()) physicsStep.Raise();
  EditModeIncluded::physicsStep.Raise();
}

void RuntimeCallbacks::OnDestroy() {
  if (engine::Application::isPlaying()) destroyed.Raise();
  EditModeIncluded::destroyed.Raise();
}

void RuntimeCallbacks::OnApplicationFocus(bool focus) { applicationFocus.Raise(focus); }
void RuntimeCallbacks::OnApplicationQuit() { applicationQuit.Raise(); }
void RuntimeCallbacks::OnApplicationPause(bool paused) { applicationPause.Raise(paused); }

}  // namespace Korvane
