/*
 * Draws texture ids from an atomic counter starting at 1.
 */
#include "engine/render/Texture.h"

namespace engine {
namespace {
std::atomic<std::uint64_t> nextTextureId{1};
}
Texture::Texture() : id_(nextTextureId++) {}
}  // namespace engine
