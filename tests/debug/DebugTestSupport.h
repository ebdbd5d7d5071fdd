/*
 * Stands in for the running game, so that the debug board can be driven and watched without one.
 * Constructing the fixture fills the slots of the shared link with lambdas that read and write the
 * fixture's own record and objects. A test sets those members, calls the board or the menu, and
 * then reads the record back. The slots hold the fixture's address, so they must be called only
 * while it lives, and the next fixture overwrites the same slots.
 */
#pragma once
// The debug tools' tests: a stepped runtime whose debug slots answer from a small fake game.

#include <string>
#include <vector>

#include "debug/DebugGameLink.h"
#include "debug/GameDebugManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/testing/Runner.h"

namespace debugtest {

// What the fake game was asked to do, and what it answers.
struct FakeGame {
  // 1/64, which the board reads as a divide count of 64.
  float divideRatio = 0.015625f;
  float multiplier = 5.3318f;
  std::vector<int> saved, loaded;  // level jumps written, levels asked for
  std::vector<std::string> calls;  // in call order: "save 7", "load 7", "replace 1 Bus", ...
  bool saveWorks = true;
  int scenes = 0;
  int presetCars = 0;
  int carSlots = 0;  // slots replacePlayer accepts
  std::vector<std::string> tablePaths;
  bool canvasVisible = true;
  // The applied rate is kept apart from the stored one, so a test can tell a target that was
  // merely set from one put into effect.
  int high = 60, low = 30, highApplied = 0;
  bool dynamicFPS = true;
};

class DebugTest {
 public:
  DebugTest() {
    board.OnInit();
    Korvane::DebugGameLink& link = Korvane::DebugGameLink::Current();
    link.board = [this] { return &board; };
    link.getDivideRatio = [this] { return game.divideRatio; };
    link.setDivideRatio = [this](float v) { game.divideRatio = v; };
    link.getMultiplier = [this] { return game.multiplier; };
    link.setMultiplier = [this](float v) { game.multiplier = v; };
    link.saveLevelJump = [this](int i) {
      // Recorded before the answer is given, so a save that fails still shows up in the call
      // order.
      game.saved.push_back(i);
      game.calls.push_back("save " + std::to_string(i));
      return game.saveWorks;
    };
    link.loadLevel = [this](int i) {
      game.loaded.push_back(i);
      game.calls.push_back("load " + std::to_string(i));
    };
    link.sceneCount = [this] { return game.scenes; };
    link.vehicleTablePaths = [this] { return game.tablePaths; };
    link.presetPlayerCount = [this] { return game.presetCars; };
    link.replacePlayer = [this](int slot, engine::GameObject* car) {
      // Slots run from 0 to carSlots - 1; a refusal leaves no trace in the calls, and the default
      // of 0 refuses every slot.
      if (slot < 0 || slot >= game.carSlots) return false;
      game.calls.push_back("replace " + std::to_string(slot) + " " + car->name());
      return true;
    };
    // Read when the slot is called, so a test may assign these objects after construction.
    link.environmentRoot = [this] { return environment; };
    link.giant = [this] { return giant; };
    link.cars = [this] { return cars; };
    link.trackSplines = [this] { return tracks; };
    link.gamePlayLogic = [this] { return playLogic; };
    link.enableGameCanvas = [this](bool v) { game.canvasVisible = v; };
    link.setTargetFrameRate = [this](int h, int l) { game.high = h, game.low = l; };
    link.setDynamicFPS = [this](bool v) { game.dynamicFPS = v; };
    link.highFrameRate = [this] { game.highApplied = game.high; };
  }

  // An object holding `count` mesh renderers, one on itself and the rest on children.
  static engine::GameObject* WithRenderers(const std::string& name, int count) {
    engine::GameObject* root = engine::GameObject::Create(name);
    root->AddComponent<engine::MeshRenderer>();
    // Starts at 1 because the root already carries the first renderer: a count of 3 adds two
    // children.
    for (int i = 1; i < count; ++i) {
      engine::GameObject* child = engine::GameObject::Create(name + std::to_string(i));
      child->transform().SetParent(&root->transform());
      child->AddComponent<engine::MeshRenderer>();
    }
    return root;
  }
  static int EnabledRenderers(engine::GameObject* root) {
    int n = 0;
    // Passing true also counts renderers on inactive objects.
    for (auto* r : root->GetComponentsInChildren<engine::MeshRenderer>(true)) n += r->enabled() ? 1 : 0;
    return n;
  }

  // Declared first, so it is built before the board and destroyed after it.
  engine::testing::Runner runner;
  FakeGame game;
  Korvane::GameDebugManager board;
  engine::GameObject* environment = nullptr;
  engine::GameObject* giant = nullptr;
  engine::GameObject* playLogic = nullptr;
  std::vector<engine::GameObject*> cars, tracks;
};

}  // namespace debugtest
