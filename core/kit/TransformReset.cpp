/*
 * Init clears the component's local position, rotation and scale through
 * TransformExtension::Reset.
 */
#include "core/kit/TransformReset.h"

#include "core/kit/TransformExtension.h"

namespace Korvane {

void TransformReset::Init() { TransformExtension::Reset(transform()); }

}  // namespace Korvane
