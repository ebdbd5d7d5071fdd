/*
 * Forwards the static listener calls to the current runtime's AudioSystem, which keeps the volume
 * and pause, clamps values and tells registered sources; nothing is stored here.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

float AudioListener::volume() { return AudioSystem::Current().listenerVolume(); }
void AudioListener::set_volume(float volume) { AudioSystem::Current().SetListenerVolume(volume); }
bool AudioListener::pause() { return AudioSystem::Current().listenerPaused(); }
void AudioListener::set_pause(bool paused) { AudioSystem::Current().SetListenerPaused(paused); }

}  // namespace engine
