#pragma once
// The sorceress stuns the level's cars as it loads: steering turns the other way and every car
// shows its stun. Her head's fall wins the level.

#include "destruction/HeadWinGiant.h"

class Maleficent : public HeadWinGiant {
 public:
  bool EnableStunSkill = true;

  // The stun skill, when the play logic has finished loading the level.
  void OnLevelLoadFinised();

  void Serialize(engine::Fields& f) override;

 protected:
  void Listen() override;
};
