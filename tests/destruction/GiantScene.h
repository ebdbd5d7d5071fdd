#pragma once
// Test-only: builds a level's destruction scene (services, play logic, a giant of body parts
// made of unit blocks) and records the events the giant raises, one line per event.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "destruction/BlockDestructionChild.h"
#include "destruction/BlockDestructionConditionManager.h"
#include "destruction/BlockDestructionHost.h"
#include "destruction/BlockDestructionParent.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"
#include "engine/testing/Runner.h"
#include "play/GameLogic.h"
#include "play/GamePlayLogic.h"
#include "play/ItemAudioManager.h"
#include "play/ProjectLayers.h"

namespace giant_test {

using engine::GameObject;
using engine::Vector3;
using engine::Vector3Int;
using Korvane::BlockDestructionConditionManager;
using Quillmoor::Brakka::BlockDestructionChild;
using Quillmoor::Brakka::BlockDestructionHost;
using Quillmoor::Brakka::BlockDestructionParent;

// A body part: `solid` picks the occupied cells of an X x Y x Z grid (all when empty).
struct PartSpec {
  std::string name;
  Vector3Int sizes{1, 1, 1};
  Vector3 position;  // world position of cell (0, 0, 0)
  std::function<bool(int x, int y, int z)> solid;
  bool disintegrate = false;
};

class GiantScene {
 public:
  engine::testing::Runner runner;
  GameObject* services = nullptr;
  GameLogic* logic = nullptr;
  ItemAudioManager* audio = nullptr;
  Korvane::GamePlayLogic* play = nullptr;
  GameObject* root = nullptr;  // the giant: host, collapse rule and root part
  BlockDestructionHost* host = nullptr;
  BlockDestructionConditionManager* rule = nullptr;
  std::vector<BlockDestructionParent*> parts;  // parts[0] is the root part
  std::vector<std::string> log;
  engine::MaterialPtr blockMaterial = std::make_shared<engine::Material>("Toon");
  engine::MaterialPtr brokenMaterial = std::make_shared<engine::Material>("Broken");

  GiantScene() {
    services = GameObject::Create("GameLogic");
    logic = services->AddComponent<GameLogic>();
    logic->BlockDeactiveMaterialTemplate = brokenMaterial;
    logic->SwitchBlockMaterial = true;
    GameObject* audioObject = GameObject::Create("ItemAudio");
    audioObject->SetActive(false);
    audio = audioObject->AddComponent<ItemAudioManager>();
    audio->ChannelCount = 2;
    audioObject->SetActive(true);
    play = GameObject::Create("GamePlayLogic")->AddComponent<Korvane::GamePlayLogic>();
    root = GameObject::Create("Giant");
    root->SetActive(false);  // filled in first, woken by Start()
    host = root->AddComponent<BlockDestructionHost>();
    rule = root->AddComponent<BlockDestructionConditionManager>();
  }

  // The first part added is the root part, on the giant's own object.
  BlockDestructionParent* AddPart(const PartSpec& spec) {
    GameObject* object = parts.empty() ? root : GameObject::Create(spec.name);
    if (object != root) object->transform().SetParent(&root->transform(), false);
    object->transform().set_position(spec.position);
    auto* part = object->AddComponent<BlockDestructionParent>();
    part->Disintergrate = spec.disintegrate;
    part->HostContainer = host;
    part->GenerateID();
    part->ArraySizes = spec.sizes;
    const Vector3Int s = spec.sizes;
    part->SerializedArray.assign(static_cast<std::size_t>(s.x * s.y * s.z), nullptr);
    for (int x = 0; x < s.x; ++x)
      for (int y = 0; y < s.y; ++y)
        for (int z = 0; z < s.z; ++z) {
          if (spec.solid && !spec.solid(x, y, z)) continue;
          part->SerializedArray[static_cast<std::size_t>((x * s.y + y) * s.z + z)] = Block(*part, {x, y, z});
        }
    part->OnBreak.Add([this, part] { log.push_back("OnBreak " + part->name()); });
    part->OnBreakNotify.Add([this](BlockDestructionParent& p) { log.push_back("OnBreakNotify " + p.name()); });
    host->Parents.emplace_back(part);
    parts.push_back(part);
    return part;
  }

  // Branch string of `owner` listing `children`.
  void Branch(BlockDestructionParent* owner, std::vector<BlockDestructionParent*> children = {}) {
    std::string s = owner->ID;
    for (auto* c : children) s += "|" + c->ID;
    host->ChildrenIds.push_back(s);
  }

  // Wakes the giant and runs the first frame, so the host has started.
  void Start() {
    host->ActionBlockCountRemove.Add([this](int removed, int weak) {
      log.push_back("count " + std::to_string(removed) + "," + std::to_string(weak));
    });
    root->SetActive(true);
    play->Giant = host;
    rule->ActionBlockCountRemove.Add([this] { log.push_back("progress"); });
    runner.Frame(0.02);
  }

  BlockDestructionChild* At(BlockDestructionParent* part, Vector3Int cell) const { return part->ChildBlockAt(cell); }

  std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

 private:
  BlockDestructionChild* Block(BlockDestructionParent& part, Vector3Int cell) {
    GameObject* o = GameObject::Create(part.name() + " " + std::to_string(cell.x) + "," + std::to_string(cell.y) +
                                       "," + std::to_string(cell.z));
    o->transform().SetParent(&part.transform(), false);
    o->transform().set_localPosition({float(cell.x), float(cell.y), float(cell.z)});
    o->set_layer(ProjectLayers::Giant);
    o->AddComponent<engine::BoxCollider>()->set_size({0.9f, 0.9f, 0.9f});
    o->AddComponent<engine::MeshRenderer>()->set_sharedMaterial(blockMaterial);
    return o->AddComponent<BlockDestructionChild>();
  }
};

}  // namespace giant_test
