// A 5,000-block giant on the ground, frame by frame: standing, collapsing with every block its
// own falling body (the break-giant trigger), and collapsing as whole body parts (the host's
// collapse with loose parts). Each collapse run times the collapse call and the 300 frames after
// it one by one in thread CPU time, and reports the worst, p99 and median frame (ms), and the
// first one (the collapse call and its frame).

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "destruction/BlockDestructionChild.h"
#include "destruction/BlockDestructionConditionManager.h"
#include "destruction/BlockDestructionHost.h"
#include "destruction/BlockDestructionParent.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/testing/Runner.h"
#include "play/GameLogic.h"
#include "play/GamePlayLogic.h"
#include "play/ItemAudioManager.h"
#include "play/ProjectLayers.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using engine::Vector3Int;
using Quillmoor::Brakka::BlockDestructionChild;
using Quillmoor::Brakka::BlockDestructionHost;
using Quillmoor::Brakka::BlockDestructionParent;

constexpr int kBlocks = 5000;
constexpr int kFramesAfter = 300;
constexpr double kFrame = 1.0 / 60.0;

double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Unit blocks filling their cells (faces touching), as a voxel giant's are.
struct PartSpec {
  const char* name;
  Vector3Int sizes;
  Vector3 position;  // world position of cell (0, 0, 0)
};

// Legs, torso, arms and head: 5,000 blocks (the head gives up its last cells to hit the count).
const PartSpec kParts[] = {
    {"Torso", {16, 20, 8}, {-8, 16, -4}},  {"LegL", {6, 16, 6}, {-7, 0, -3}},
    {"LegR", {6, 16, 6}, {1, 0, -3}},      {"ArmL", {5, 15, 5}, {-13, 20, -2.5f}},
    {"ArmR", {5, 15, 5}, {8, 20, -2.5f}},  {"Head", {8, 8, 8}, {-4, 36, -4}},
};

class Giant {
 public:
  engine::testing::Runner runner;
  BlockDestructionHost* host = nullptr;
  std::vector<BlockDestructionChild*> blocks;

  explicit Giant(bool disintegrate) {
    GameObject* services = GameObject::Create("GameLogic");
    logic_ = services->AddComponent<GameLogic>();
    logic_->BlockDeactiveMaterialTemplate = broken_;
    logic_->SwitchBlockMaterial = true;
    GameObject* audio = GameObject::Create("ItemAudio");
    audio->SetActive(false);
    audio->AddComponent<ItemAudioManager>()->ChannelCount = 2;
    audio->SetActive(true);
    auto* play = GameObject::Create("GamePlayLogic")->AddComponent<Korvane::GamePlayLogic>();

    GameObject* ground = GameObject::Create("Ground");
    ground->set_layer(ProjectLayers::Road);
    ground->transform().set_position({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->set_size({400, 1, 400});
    GameObject* camera = GameObject::Create("Camera");
    camera->transform().set_position({0, 20, -60});
    camera->AddComponent<engine::Camera>();

    GameObject* root = GameObject::Create("Giant");
    root->SetActive(false);
    host = root->AddComponent<BlockDestructionHost>();
    host->Disintegrate = disintegrate;
    root->AddComponent<Korvane::BlockDestructionConditionManager>();
    std::vector<BlockDestructionParent*> parts;
    for (const PartSpec& spec : kParts) parts.push_back(AddPart(root, spec, parts.empty()));
    std::string branch = parts[0]->ID;
    for (std::size_t i = 1; i < parts.size(); ++i) {
      branch += "|" + parts[i]->ID;
      host->ChildrenIds.push_back(parts[i]->ID);
    }
    host->ChildrenIds.insert(host->ChildrenIds.begin(), branch);
    root->SetActive(true);
    play->Giant = host;
    runner.Frame(kFrame);
    runner.Frames(30, kFrame);  // warm: the standing giant's first frames
  }

  // The frames of a collapse: the first one holds the collapse call itself.
  template <class Collapse>
  std::vector<double> Run(Collapse collapse) {
    std::vector<double> frames;
    frames.reserve(kFramesAfter + 1);
    double start = ThreadMs();
    collapse();
    if (std::getenv("GIANTS_FRAME_LOG")) std::fprintf(stderr, "collapse call %.2f ms\n", ThreadMs() - start);
    runner.Frame(kFrame);
    frames.push_back(ThreadMs() - start);
    // GIANTS_COLLAPSE_FRAMES shortens the run (to profile the first frames alone).
    const char* limit = std::getenv("GIANTS_COLLAPSE_FRAMES");
    const int after = limit ? std::atoi(limit) : kFramesAfter;
    for (int i = 0; i < after; ++i) {
      start = ThreadMs();
      runner.Frame(kFrame);
      frames.push_back(ThreadMs() - start);
    }
    return frames;
  }

  int Sleeping() const {
    int n = 0;
    for (BlockDestructionChild* b : blocks)
      if (engine::Rigidbody* body = b->GetComponent<engine::Rigidbody>(); body && body->IsSleeping()) ++n;
    return n;
  }

 private:
  BlockDestructionParent* AddPart(GameObject* root, const PartSpec& spec, bool isRoot) {
    GameObject* object = isRoot ? root : GameObject::Create(spec.name);
    if (!isRoot) object->transform().SetParent(&root->transform(), false);
    object->transform().set_position(spec.position + Vector3{0.5f, 0.5f, 0.5f});
    auto* part = object->AddComponent<BlockDestructionParent>();
    part->HostContainer = host;
    part->GenerateID();
    part->ArraySizes = spec.sizes;
    const Vector3Int s = spec.sizes;
    part->SerializedArray.assign(static_cast<std::size_t>(s.x * s.y * s.z), nullptr);
    for (int x = 0; x < s.x; ++x)
      for (int y = 0; y < s.y; ++y)
        for (int z = 0; z < s.z; ++z) {
          if (static_cast<int>(blocks.size()) == kBlocks) continue;
          GameObject* o = GameObject::Create("Block");
          o->transform().SetParent(&object->transform(), false);
          o->transform().set_localPosition({float(x), float(y), float(z)});
          o->set_layer(ProjectLayers::Giant);
          o->AddComponent<engine::BoxCollider>();
          o->AddComponent<engine::MeshFilter>()->sharedMesh = cube_;
          o->AddComponent<engine::MeshRenderer>()->set_sharedMaterial(material_);
          auto* block = o->AddComponent<BlockDestructionChild>();
          part->SerializedArray[static_cast<std::size_t>((x * s.y + y) * s.z + z)] = block;
          blocks.push_back(block);
        }
    host->Parents.emplace_back(part);
    return part;
  }

  GameLogic* logic_ = nullptr;
  engine::MeshPtr cube_ = engine::CreateCubeMesh();
  engine::MaterialPtr material_ = std::make_shared<engine::Material>("Toon");
  engine::MaterialPtr broken_ = std::make_shared<engine::Material>("Broken");
};

void Report(benchmark::State& state, std::vector<double> frames, double sleeping) {
  if (std::getenv("GIANTS_FRAME_LOG"))
    for (std::size_t i = 0; i < frames.size(); ++i) std::fprintf(stderr, "frame %zu %.2f\n", i, frames[i]);
  state.counters["first_ms"] = frames.front();  // the collapse call and its frame
  std::sort(frames.begin(), frames.end());
  auto at = [&](double q) { return frames[static_cast<std::size_t>(q * static_cast<double>(frames.size() - 1))]; };
  state.counters["worst_ms"] = frames.back();
  state.counters["p99_ms"] = at(0.99);
  state.counters["median_ms"] = at(0.5);
  state.counters["over_16.7ms"] =
      static_cast<double>(std::count_if(frames.begin(), frames.end(), [](double f) { return f > 16.7; }));
  state.counters["asleep_at_end"] = sleeping;
}

// Every block falls as its own body, as the break-giant trigger drops them.
void BM_CollapseAllBodies(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto giant = std::make_unique<Giant>(false);
    state.ResumeTiming();
    auto frames = giant->Run([&] {
      for (BlockDestructionChild* block : giant->blocks) block->InitiateBreak(nullptr);
    });
    state.PauseTiming();
    Report(state, std::move(frames), giant->Sleeping());
    giant.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CollapseAllBodies)->Unit(benchmark::kMillisecond)->Iterations(1);

// The host's collapse with loose parts: each body part falls whole, as one compound body.
void BM_CollapseBodyParts(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto giant = std::make_unique<Giant>(true);
    state.ResumeTiming();
    auto frames = giant->Run([&] { giant->host->RemoveRootParent(); });
    state.PauseTiming();
    Report(state, std::move(frames), 0);
    giant.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CollapseBodyParts)->Unit(benchmark::kMillisecond)->Iterations(1);

// One frame of the standing giant: nothing moves.
void BM_StandingGiantFrame(benchmark::State& state) {
  Giant giant(false);
  for (auto _ : state) giant.runner.Frame(kFrame);
}
BENCHMARK(BM_StandingGiantFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
