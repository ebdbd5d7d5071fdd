/*
 * Enable raises the resume action, Disable the suspend one; neither keeps state.
 */
#include "core/flow/GameInput.h"

#include "core/kit/RZUtilities.h"

namespace Korvane {

void GameInput::Enable() { RZUtilities::SafeExecute(inputResume); }
void GameInput::Disable() { RZUtilities::SafeExecute(inputSuspend); }

}  // namespace Korvane
