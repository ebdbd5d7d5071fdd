/*
 * Init applies TransformExtension::Reset to the component's own transform.
 */
#include "core/TransformReset.h"

#include "core/TransformExtension.h"

namespace Korvane {

void TransformReset::Init() { TransformExtension::Reset(transform()); }

}  // namespace Korvane
