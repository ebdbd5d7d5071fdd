#pragma once
// New objects from a template or as deep copies of a live object (through their fields).

#include "engine/core/Template.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;
class Transform;

// The template's root keeps its authored pose, relative to `parent` when given.
GameObject* Instantiate(const Template& original, Transform* parent = nullptr);
GameObject* Instantiate(const Template& original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
// A copy of the object and its descendants: references inside the copy point at the copy,
// references outside it stay. Without a parent the copy takes the original's world pose.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);

}  // namespace engine
