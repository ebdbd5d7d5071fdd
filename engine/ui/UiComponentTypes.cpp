// Lets scene files place the canvas, its scaler and canvas groups.

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"

namespace engine {

ENGINE_COMPONENT(Canvas);
ENGINE_COMPONENT(CanvasScaler);
ENGINE_COMPONENT(CanvasGroup);

}  // namespace engine
