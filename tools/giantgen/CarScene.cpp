/*
 * Adds the touch input and task objects a level's cars need and fills in car templates, keeping a
 * task object or template fields that are already there.
 */
#include "tools/giantgen/CarScene.h"

#include <array>
#include <string>

namespace giantgen::CarScene {

namespace {
// The starting cars, front to back: racer, muscle car, rally car.
constexpr std::array<const char*, 3> kCars = {"Korvane/Vehicle/PlayerCar1", "Korvane/Vehicle/PlayerCar3",
                                              "Korvane/Vehicle/PlayerCar6"};
}  // namespace

void Add(SceneObjects& scene, nlohmann::json& playFields, std::size_t spawnCount) {
  engine::GameObject* touch = scene.Create("TouchInput");
  scene.AddComponent(*touch, "DragTranslate", nlohmann::json::object(), "cars");
  // "@TouchInput" refers to the object created above.
  scene.AddComponent(*touch, "TouchInputManager", {{"DragTranslate", "@TouchInput"}}, "cars");
  if (!scene.Find("@Tasks")) {
    engine::GameObject* tasks = scene.Create("Tasks");
    scene.AddComponent(*tasks, "TaskManager", nlohmann::json::object(), "cars");
  }
  if (!playFields.contains("CarControllerTemplateList")) {
    nlohmann::json cars = nlohmann::json::array();
    // Starts over when the cars run out: five spawn points get PlayerCar1, 3, 6, 1, 3, and none
    // give an empty list.
    for (std::size_t i = 0; i < spawnCount; ++i) cars.push_back(kCars[i % kCars.size()]);
    playFields["CarControllerTemplateList"] = cars;
  }
  if (!playFields.contains("TankControllerTemplate")) playFields["TankControllerTemplate"] = "Prefabs/Cars/HelperTank";
}

}  // namespace giantgen::CarScene
