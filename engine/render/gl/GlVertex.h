#pragma once
// The interleaved vertex every GL draw uses: position, RGBA colour, normal.

#include <epoxy/gl.h>

#include <cstddef>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

struct GlVertex {
  float position[3];
  float color[4];
  float normal[3];

  static GlVertex Make(Vector3 p, Color c, Vector3 n) {
    return {{p.x, p.y, p.z}, {c.r, c.g, c.b, c.a}, {n.x, n.y, n.z}};
  }

  // Describes the layout to the bound vertex array (attribute slots 0, 1, 2).
  static void BindLayout() {
    auto stride = static_cast<GLsizei>(sizeof(GlVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GlVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GlVertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GlVertex, normal)));
  }
};

}  // namespace engine
