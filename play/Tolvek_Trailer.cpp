/*
 * Ties a trailer to the car that pulls it: the link is stored here before the car's controller is
 * told.
 */
#include "play/Tolvek_Trailer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "play/Tolvek_CarControllerV3.h"

ENGINE_COMPONENT(Tolvek_Trailer);

void Tolvek_Trailer::Serialize(engine::Fields& f) { f("rigid", rigid); }

engine::Rigidbody* Tolvek_Trailer::Rigid() {
  // Looked up on first use and kept, so a body set in the scene wins.
  if (!rigid) rigid = GetComponent<engine::Rigidbody>();
  return rigid.get();
}

void Tolvek_Trailer::AttachTrailer(Korvane::Tolvek_CarControllerV3& car) {
  attachedTo = &car;
  car.InitAttachTrailer(this);
}
