#pragma once
// What a level needs for its cars: the touch input object the driven car reads, the task
// runner its gear changes run on, and the car and helper-tank templates of the play logic.

#include <cstddef>

#include <nlohmann/json.hpp>

#include "tools/giantgen/SceneObjects.h"

namespace giantgen::CarScene {

// Adds the objects and fills the play logic's car fields the description leaves unset, one car
// template per spawn point.
void Add(SceneObjects& scene, nlohmann::json& playFields, std::size_t spawnCount);

}  // namespace giantgen::CarScene
