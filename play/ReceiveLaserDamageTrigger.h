#pragma once
// Marks the car's collider that laser beams look for: a beam touching it hurts the car.

#include "engine/core/Component.h"

class ReceiveLaserDamageTrigger : public engine::Component {};
