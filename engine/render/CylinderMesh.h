#pragma once
// A closed cylinder mesh along the local y axis, 1 across and 1 high, centred on the origin.

#include "engine/render/Mesh.h"

namespace engine {

MeshPtr CreateCylinderMesh(int segments = 16, Color color = Color::white());

}  // namespace engine
