/*
 * Manages the GL names of a vertex array and its buffers as one movable owner. The constructor
 * records the vertex layout once; after that a draw needs Bind, then SetVertices or SetIndices to
 * refill the buffers. Name 0 stands for nothing held, which lets Free and the moves work on empty
 * objects.
 */
#include "engine/render/gl/GlVertexArray.h"

#include <utility>

namespace engine {

GlVertexArray::GlVertexArray(void (*layout)(), bool indexed) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  if (indexed) glGenBuffers(1, &ebo_);
  glBindVertexArray(vao_);
  // Must come before layout(): glVertexAttribPointer records the buffer bound at that moment as
  // the attribute's source.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  layout();
  // The index buffer binding is the array's own state.
  if (ebo_) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  glBindVertexArray(0);
}

GlVertexArray::~GlVertexArray() { Free(); }

GlVertexArray::GlVertexArray(GlVertexArray&& other) noexcept
    : vao_(std::exchange(other.vao_, 0)),
      vbo_(std::exchange(other.vbo_, 0)),
      ebo_(std::exchange(other.ebo_, 0)) {}

GlVertexArray& GlVertexArray::operator=(GlVertexArray&& other) noexcept {
  if (this != &other) {
    // Releases the names held so far, which would leak once overwritten. The self check above
    // keeps an object from freeing what it is about to keep.
    Free();
    vao_ = std::exchange(other.vao_, 0);
    vbo_ = std::exchange(other.vbo_, 0);
    ebo_ = std::exchange(other.ebo_, 0);
  }
  return *this;
}

void GlVertexArray::Bind() const {
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
}

void GlVertexArray::Unbind() { glBindVertexArray(0); }

void GlVertexArray::SetVertices(const void* data, std::size_t bytes, GLenum usage) const {
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, usage);
}

// Goes to the index buffer recorded in the bound array, so the array must have been made with
// indexed set.
void GlVertexArray::SetIndices(const std::uint32_t* data, std::size_t count, GLenum usage) const {
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(std::uint32_t)), data,
               usage);
}

void GlVertexArray::Free() {
  if (ebo_) glDeleteBuffers(1, &ebo_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  vao_ = vbo_ = ebo_ = 0;
}

}  // namespace engine
