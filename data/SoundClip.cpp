/*
 * Ties the clip to its authored "audioClip" field, which the engine's resources read.
 */
#include "data/SoundClip.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Resources.h"

namespace Korvane {

ENGINE_COMPONENT(SoundClip);

void SoundClip::Serialize(engine::Fields& f) {
  engine::Resources::Field(f, "audioClip", audioClip);
}

}  // namespace Korvane
