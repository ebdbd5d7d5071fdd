/*
 * Passes experiment and parameter questions to a Java manager obtained once in the constructor.
 * Reads of text parameters and diversion triggers catch a Java exception, log it and carry on; the
 * other three calls let it reach the caller.
 */
#include "sdk/ABTest.h"

#include "engine/core/Log.h"
#include "engine/java/AndroidJavaClass.h"
#include "sdk/Velmo.h"

namespace Velmo {

ABTest::ABTest()
    : mABTestManager(engine::AndroidJavaClass(kServiceClass).CallStatic<engine::AndroidJavaObject>("kxalter")) {}

ABTest& ABTest::Instance() { return Velmo::Instance().ABTest(); }

bool ABTest::BelongsToExperiment(std::string_view experimentName) const {
  // The view is copied into an owning string for the Java call, here and below.
  return mABTestManager.Call<bool>("belongsToExperiment", std::string(experimentName));
}

std::string ABTest::GetExperimentMark() const { return mABTestManager.Call<std::string>("getExperimentMark"); }

bool ABTest::GetParamBoolValue(std::string_view paramName, bool defaultValue) const {
  return mABTestManager.Call<bool>("getParamBoolValue", std::string(paramName), defaultValue);
}

std::string ABTest::GetParamStringValue(std::string_view paramName, std::string_view defaultValue) const {
  try {
    return mABTestManager.Call<std::string>("getParamStringValue", std::string(paramName), std::string(defaultValue));
  } catch (const engine::AndroidJavaException& e) {
    engine::Log::Error("ABTest.GetParamStringValue(" + std::string(paramName) + "): " + e.what());
    return std::string(defaultValue);
  }
}

void ABTest::triggerDiversion(std::string_view diversion) const {
  try {
    mABTestManager.Call("triggerDiversion", std::string(diversion));
  } catch (const engine::AndroidJavaException& e) {
    // The exception ends here, so a caller that triggers several diversions in a row still reaches
    // the rest.
    engine::Log::Error("ABTest.triggerDiversion(" + std::string(diversion) + "): " + e.what());
  }
}

}  // namespace Velmo
