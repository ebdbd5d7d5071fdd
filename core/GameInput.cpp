/*
 * Runs the inputResume or inputSuspend callbacks through SafeExecute when input is switched.
 */
#include "core/GameInput.h"

#include "core/RZUtilities.h"

namespace Korvane {

void GameInput::Enable() { RZUtilities::SafeExecute(inputResume); }
void GameInput::Disable() { RZUtilities::SafeExecute(inputSuspend); }

}  // namespace Korvane
