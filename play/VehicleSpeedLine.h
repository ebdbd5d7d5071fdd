#pragma once
// Marks the speed-line effect object under the main camera, so the level can find and toggle it.

#include "engine/core/Component.h"

class VehicleSpeedLine : public engine::Component {};
