/*
 * Copies one of two stored rates into the engine's target; after new rates are stored, the old
 * target stays until one is applied.
 */
#include "core/kit/QualitySetting.h"

#include "engine/core/Application.h"

namespace Korvane {

void QualitySetting::HighFrameRate() { engine::Application::set_targetFrameRate(highFrameRate); }

void QualitySetting::LowFrameRate() { engine::Application::set_targetFrameRate(lowFrameRate); }

void QualitySetting::SetTargetFrameRate(int _highFrameRate, int _lowFrameRate) {
  highFrameRate = _highFrameRate;
  lowFrameRate = _lowFrameRate;
}

}  // namespace Korvane
