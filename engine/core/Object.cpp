/*
 * Numbers objects in creation order from 1, using an atomic counter shared by all threads.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<int> nextInstanceId{1};
}

Object::Object() : id_(nextInstanceId++) {}
Object::~Object() = default;

}  // namespace engine
