#pragma once
// Marks a launch ramp: the car that first touches it takes off into its stunt view.

#include "engine/core/Component.h"

class Launcher : public engine::Component {};
