/*
 * Plays a helper aircraft's explosion sound once on request, from a source and clip set in the
 * scene, and stays silent without a source.
 */
#include "play/Helicopter.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Resources.h"

ENGINE_COMPONENT(Helicopter);

void Helicopter::Serialize(engine::Fields& f) {
  f("AudioSourceHelicopter", AudioSourceHelicopter);
  engine::Resources::Field(f, "AudioClipExplosion", AudioClipExplosion);
}

void Helicopter::Fire() {
  if (engine::AudioSource* source = AudioSourceHelicopter.get()) source->PlayOneShot(AudioClipExplosion);
}
