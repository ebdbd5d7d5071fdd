#pragma once
// Common ground of the giant's blocks and body parts: flags, host, body and branch identifier.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/Rigidbody.h"

namespace Quillmoor::Brakka {

class BlockDestructionHost;

class BlockDestructionBase : public engine::Component {
 public:
  bool Destructible = true;
  bool Destroyed = false;  // started to fall as a loose body; not saved
  bool DestroyOnSleep = false;
  engine::Ref<BlockDestructionHost> HostContainer;
  std::string ID;  // the piece's name in its host's branch strings (a GUID text)

  virtual void OnStart() = 0;
  // The scene object that stands for the piece.
  virtual engine::GameObject* RequestObject(bool all) = 0;
  // Without a parent the piece falls; with one it is carried along under it.
  virtual void InitiateBreak(engine::Transform* parent) = 0;
  virtual void NotifyDestruction() = 0;
  virtual int GetBlockCount() = 0;

  const std::string& GetID() const { return ID; }
  // A fresh GUID in its 8-4-4-4-12 lowercase text form, stored in ID.
  const std::string& GenerateID();

  void Serialize(engine::Fields& f) override;

 protected:
  // Waits (checked once a frame) until the body sleeps, then removes the piece's object; a
  // piece without a body goes at once.
  engine::Routine WaitUntillSleep();

  engine::Ref<engine::Rigidbody> rigidbodyRef;
};

}  // namespace Quillmoor::Brakka
