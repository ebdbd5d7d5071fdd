/*
 * Writes an item table and model files into temporary folders, starts the services on them, and
 * builds one item object per row under an inactive root. Paths, preferences and table have to be
 * in place before the services component is added, and a frame runs before the garage objects are
 * created. Init on the manager is left to the test, which can first set coins or saved records.
 * Tests then call the pads' trigger handlers with the walker's collider and read the result from
 * visuals, ring angles and save files. Advert requests collect in a list and wait there unless the
 * test sets a handler that answers inside the call.
 */
#pragma once
// A garage to test: the game services over a small garage table, the in-level flow, a
// manager with items built in code (visuals, both pads with rings and label), a walker with
// its character controller, and a joystick on a canvas. Adverts go through a stand-in that
// answers as the test says.

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "android/AndroidDevice.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "engine/animation/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/java/JavaThreads.h"
#include "engine/joystick/VirtualJoystick.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage_temp_folder.h"
#include "engine/testing/Runner.h"
#include "engine/testing/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/WorldText.h"
#include "play/IngameManager.h"
#include "screens/GarageGameManager.h"
#include "screens/GarageItem.h"
#include "screens/GarageItemAdPaidTrigger.h"
#include "screens/GarageItemCoinPaidTrigger.h"
#include "screens/SimpleCharacterController.h"

namespace garagetest {

// One line of the table. {1, "Giant", 500, 0} becomes "1,Giant,500,0,Item,Korvane/Garage/Model,2".
// The type is written without quoting, so it must not contain a comma.
struct Row {
  int id;
  const char* type;  // "Giant" or "Car"
  int coin;
  int ad;
};

// Borrowed pointers into the scene: the struct is copied into the parts map and deletes nothing.
struct ItemParts {
  Korvane::GarageItem* item = nullptr;
  Korvane::GarageItemCoinPaidTrigger* coinPad = nullptr;
  Korvane::GarageItemAdPaidTrigger* adPad = nullptr;
  engine::Renderer* coinRing = nullptr;
  engine::Renderer* adRing = nullptr;
  engine::WorldText* label = nullptr;
  engine::GameObject* locked = nullptr;
  engine::GameObject* build = nullptr;
  engine::GameObject* finished = nullptr;

  // Reads each visual's own switch, so the answer does not depend on Root being active. The order
  // of the checks decides if more than one is on: locked wins over build, build over finished.
  std::string Shown() const {
    if (locked->activeSelf()) return "locked";
    if (build->activeSelf()) return "build";
    if (finished->activeSelf()) return "finished";
    return "none";
  }
  // Unlike Shown, this takes the parents into account: a pad counts as hidden as long as Root is
  // off, whatever its own switch says.
  bool CoinPadShown() const { return coinPad->gameObject().activeInHierarchy(); }
  bool AdPadShown() const { return adPad->gameObject().activeInHierarchy(); }
  // The angle shrinks as the price is paid: 360 with nothing paid, and 216 after 200 of 500 coins,
  // since 300/500 of 360 is 216.
  float CoinRing() const { return coinRing->material()->GetFloat("_Angle"); }
  float AdRing() const { return adRing->material()->GetFloat("_Angle"); }
};

// One advert request as the stand-in took it; the test answers it.
struct AdRequest {
  bool giant = false;
  int level = 0;
  // Both callbacks are kept as copies, so a test can call them after the request has returned, in
  // either order and more than once.
  std::function<void()> reward;
  std::function<void()> reply;
};

class GarageWorld {
 public:
  explicit GarageWorld(const std::vector<Row>& rows) {
    // Resources hold what the game reads, data what it saves. Both are set before the services
    // exist, so their startup already works on the temporary folders.
    engine::Application::SetResourcesPath(resources.Path().string());
    engine::Application::SetPersistentDataPath(data.Path().string());
    engine::PlayerPrefs::SetDirectory(data.Path());
    engine::PlayerPrefs::SetInt("privacy_policy", 1);
    android::AndroidDevice::Current().SetActivationDelay(0);
    std::string table = "ID,Type,UnlockCoin,UnlockAd,Name,PrefabPath,Scale\r\n";
    for (const Row& r : rows)
      table += std::to_string(r.id) + "," + r.type + "," + std::to_string(r.coin) + "," + std::to_string(r.ad) +
               ",Item,Korvane/Garage/Model,2\r\n";
    WriteResource("Korvane/Config/ConfigGarageItems.csv", table);
    // The PrefabPath of each row names this one model, so all items share it.
    WriteResource("Korvane/Garage/Model.json", R"({"objects":[{"id":1,"name":"Model"}]})");
    WriteResource("Prefabs/Garage/BuildFinished.json", R"({"objects":[{"id":1,"name":"BuildFinished"}]})");

    services = engine::GameObject::Create("Services")->AddComponent<Korvane::KorvaneGameCommercializationManager>();
    ingame = engine::GameObject::Create("IngameManager")->AddComponent<Korvane::IngameManager>();
    runner.Frame();

    engine::GameObject* managerObject = engine::GameObject::Create("GarageGameManager");
    engine::GameObject* root = engine::GameObject::Create("Root");
    root->transform().SetParent(&managerObject->transform());
    // Root is switched off before the items are added, so the fields that MakeItem fills after
    // AddComponent are set before anything under Root becomes active.
    root->SetActive(false);
    float x = 0;
    for (const Row& r : rows) {
      // Ids must be unique, because a repeated id would overwrite the earlier entry while its
      // object stays in the scene. Items stand 4 units apart along x, so five rows end at x = 16.
      parts[r.id] = MakeItem(r.id, root, x);
      x += 4;
    }
    manager = managerObject->AddComponent<Korvane::GarageGameManager>();
    manager->Root = root;
    manager->BuildFinishedParticle = engine::ResourceRef{"Prefabs/Garage/BuildFinished"};
    // The lambda holds this, so the world must stay where it was constructed. The request is
    // stored before it is answered, so one answered inside the call is counted too. The handler
    // gets a reference into the vector, which holds only until the next request is added.
    manager->requestRewardedAd = [this](bool giant, int level, std::function<void()> reward, std::function<void()> reply) {
      adRequests.push_back({giant, level, reward, reply});
      if (answerAtOnce) answerAtOnce(adRequests.back());
    };
  }

  void WriteResource(const std::string& relative, const std::string& text) const {
    const auto path = resources.Path() / relative;
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps the table's "\r\n" as written on every platform. The temporary stream
    // closes at the end of the statement, so the file is complete when the services read it.
    std::ofstream(path, std::ios::binary) << text;
  }

  Korvane::GameDataSerializationManager& save() { return *services->GameDataSerializationMgr; }
  int Coins() { return save().NumEarnedCoins(); }
  void SetCoins(int coins) { save().SetNumEarnedCoins(coins); }

  // The walker as a trigger would see it.
  engine::Collider& WalkerCollider() {
    // Made on first use and far from the pads, which start at x = 0, z = 2, so the calls below are
    // what enters a pad and not the walker's position. A walker the test made earlier is used as
    // it is.
    if (!walker) MakeWalker({-50, 0, -50});
    return *walker->GetComponent<engine::CapsuleCollider>();
  }
  // Calls the handler directly without moving the walker, so a test can enter twice without
  // leaving. An unknown id throws from at() instead of adding an empty entry.
  void StepOnCoinPad(int id) { parts.at(id).coinPad->OnTriggerEnter(WalkerCollider()); }
  void StepOffCoinPad(int id) { parts.at(id).coinPad->OnTriggerExit(WalkerCollider()); }
  void StepOnAdPad(int id) { parts.at(id).adPad->OnTriggerEnter(WalkerCollider()); }
  void StepOffAdPad(int id) { parts.at(id).adPad->OnTriggerExit(WalkerCollider()); }

  // The saved record of an item as the garage file holds it, or null.
  nlohmann::json SavedRecord(int id) const {
    // Parsed anew at each call, so the result is what was last written to disk and not what the
    // services hold in memory.
    const nlohmann::json file = nlohmann::json::parse(data.ReadText("SECRET_GarageItems.es3"));
    for (const nlohmann::json& r : file.at("UnlockGarageItemList").at("value"))
      if (r.at("ID") == id) return r;
    // This becomes a JSON null, and calling at() on it throws, so a test that expects a record
    // fails if there is none.
    return nullptr;
  }
  // Coins() gives the live count, this the stored one. Together with the stored CoinPaid it shows
  // that both files belong to the same moment: starting from 400 coins, the two must add up to
  // 400.
  int SavedCoins() const {
    const nlohmann::json file = nlohmann::json::parse(data.ReadText("SECRET_UI_V1.es3"));
    return file.at("LifetimeData").at("value").at("SavedNumEarnedCoins").get<int>();
  }
  std::vector<android::UsageRecord> Records(const std::string& path) {
    // Waits for the Java threads to finish their work first, so that records still in progress
    // there are not missed.
    engine::JavaThreads::Current().WaitIdle();
    return android::AndroidDevice::Current().RecordsOf(path);
  }

  engine::GameObject* MakeWalker(engine::Vector3 at);
  // A canvas with a joystick over its lower part, handed to the walker.
  engine::VirtualJoystick* MakeJoystick();

  // Both folders are declared before the runner, so they are created before it and removed after
  // it.
  engine::testing::TempFolder data;
  engine::testing::TempFolder resources;
  engine::testing::Runner runner;
  // Takes the runner by reference, so it has to be declared after it.
  engine::testing::ScriptedInput input{runner};
  Korvane::KorvaneGameCommercializationManager* services = nullptr;
  Korvane::IngameManager* ingame = nullptr;
  Korvane::GarageGameManager* manager = nullptr;
  std::map<int, ItemParts> parts;
  std::vector<AdRequest> adRequests;
  std::function<void(AdRequest&)> answerAtOnce;
  engine::GameObject* walker = nullptr;
  engine::VirtualJoystick* joystick = nullptr;

 private:
  static engine::Renderer* MakeRing(engine::GameObject* pad) {
    engine::GameObject* ring = engine::GameObject::Create("Ring");
    ring->transform().SetParent(&pad->transform());
    auto* renderer = ring->AddComponent<engine::MeshRenderer>();
    // Each ring gets a material of its own; with a shared one, progress on one pad would show on
    // the others.
    renderer->set_sharedMaterial(std::make_shared<engine::Material>());
    return renderer;
  }

  static ItemParts MakeItem(int id, engine::GameObject* root, float x) {
    ItemParts p;
    engine::GameObject* object = engine::GameObject::Create("Item" + std::to_string(id));
    object->transform().SetParent(&root->transform());
    object->transform().set_position({x, 0, 0});
    auto child = [object](const char* name) {
      engine::GameObject* o = engine::GameObject::Create(name);
      o->transform().SetParent(&object->transform());
      return o;
    };
    p.locked = child("Locked");
    p.build = child("Build");
    p.finished = child("Finished");
    engine::GameObject* coin = child("CoinPad");
    coin->transform().set_localPosition({0, 0, 2});
    coin->AddComponent<engine::BoxCollider>()->set_isTrigger(true);
    p.coinPad = coin->AddComponent<Korvane::GarageItemCoinPaidTrigger>();
    p.coinRing = MakeRing(coin);
    p.coinPad->progressFrame = p.coinRing;
    engine::GameObject* label = engine::GameObject::Create("Label");
    label->transform().SetParent(&coin->transform());
    p.label = label->AddComponent<engine::WorldText>();
    p.coinPad->textCountNeedPaid = p.label;
    engine::GameObject* ad = child("AdPad");
    // The same spot as the coin pad. The two can overlap because the tests expect just one of them
    // to be shown for an open item.
    ad->transform().set_localPosition({0, 0, 2});
    ad->AddComponent<engine::BoxCollider>()->set_isTrigger(true);
    p.adPad = ad->AddComponent<Korvane::GarageItemAdPaidTrigger>();
    p.adRing = MakeRing(ad);
    p.adPad->progressFrame = p.adRing;
    // Added last, when the visuals and pads it is linked to already exist.
    p.item = object->AddComponent<Korvane::GarageItem>();
    p.item->ID = id;
    p.item->LockedVisual = p.locked;
    p.item->BuildVisual = p.build;
    p.item->FinishedVisual = p.finished;
    p.item->CoinPaidTrigger = p.coinPad;
    p.item->AdPaidTrigger = p.adPad;
    return p;
  }
};

inline engine::GameObject* GarageWorld::MakeWalker(engine::Vector3 at) {
  walker = engine::GameObject::Create("Walker");
  walker->transform().set_position(at);
  auto* body = walker->AddComponent<engine::Rigidbody>();
  // A kinematic body is not pushed by forces or contacts, so the walker moves only when code moves
  // it.
  body->set_isKinematic(true);
  body->set_useGravity(false);
  auto* capsule = walker->AddComponent<engine::CapsuleCollider>();
  capsule->set_center({0, 1, 0});
  // The same raised center as the capsule above; change both together, or the two shapes drift
  // apart.
  walker->AddComponent<engine::CharacterController>()->center = {0, 1, 0};
  walker->AddComponent<engine::Animator>();
  walker->AddComponent<Korvane::SimpleCharacterController>();
  return walker;
}

inline engine::VirtualJoystick* GarageWorld::MakeJoystick() {
  // The resolution equals the scaler's reference resolution, so the scale is 1 and canvas units
  // are screen pixels.
  engine::Screen::SetResolution(1080, 1920);
  engine::GameObject* canvasObject = engine::CreateUIObject("Canvas");
  canvasObject->AddComponent<engine::Canvas>();
  auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
  scaler->set_uiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->set_referenceResolution({1080, 1920});
  auto place = [](engine::GameObject* o, engine::Vector2 at, engine::Vector2 size) {
    auto* rt = o->GetComponent<engine::RectTransform>();
    rt->set_sizeDelta(size);
    rt->set_anchoredPosition(at);
    return rt;
  };
  engine::GameObject* area = engine::CreateUIObject("Area", &canvasObject->transform());
  // Measured from the canvas center, the area reaches from -960 to -160: its lower edge is the
  // bottom of the 1920 high screen.
  place(area, {0, -560}, {1080, 800});
  area->AddComponent<engine::Image>()->set_color({1, 1, 1, 0});
  engine::GameObject* ring = engine::CreateUIObject("Ring", &area->transform());
  place(ring, {0, 0}, {300, 300});
  ring->AddComponent<engine::Image>();
  engine::GameObject* knob = engine::CreateUIObject("Knob", &ring->transform());
  place(knob, {0, 0}, {100, 100});
  knob->AddComponent<engine::Image>();
  joystick = area->AddComponent<engine::VirtualJoystick>();
  joystick->background = ring->GetComponent<engine::RectTransform>();
  joystick->handle = knob->GetComponent<engine::RectTransform>();
  // Gives the canvas and joystick one frame before the test starts pressing.
  runner.Frame();
  return joystick;
}

}  // namespace garagetest
