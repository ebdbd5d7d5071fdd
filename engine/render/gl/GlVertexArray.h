#pragma once
// Owns one GL vertex array with its vertex buffer (and index buffer when indexed): made
// together, bound together, freed together.

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>

namespace engine {

class GlVertexArray {
 public:
  GlVertexArray() = default;  // holds nothing
  // `layout` describes the vertex to the array while it is bound (GlVertex::BindLayout).
  GlVertexArray(void (*layout)(), bool indexed);
  ~GlVertexArray();
  GlVertexArray(GlVertexArray&& other) noexcept;
  GlVertexArray& operator=(GlVertexArray&& other) noexcept;
  GlVertexArray(const GlVertexArray&) = delete;
  GlVertexArray& operator=(const GlVertexArray&) = delete;

  explicit operator bool() const { return vao_ != 0; }
  // Binds the array and its vertex buffer (the buffer binding is not part of the array).
  void Bind() const;
  static void Unbind();
  // Replace the contents; the array must be bound.
  void SetVertices(const void* data, std::size_t bytes, GLenum usage) const;
  void SetIndices(const std::uint32_t* data, std::size_t count, GLenum usage) const;

 private:
  void Free();

  GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
};

}  // namespace engine
