/*
 * Builds a pool of audio channels under this object and hands glass-break clips to whichever
 * channel is idle. Awake fills the pool and registers with GameLogic. A sequence request merely
 * sets timers and a position; Update then spends them frame by frame through the same one-shot
 * method that is open to direct callers.
 */
#include "play/ItemAudioManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "play/GameLogic.h"

ENGINE_COMPONENT(ItemAudioManager);

void ItemAudioManager::Serialize(engine::Fields& f) { f("ChannelCount", ChannelCount); }

void ItemAudioManager::Awake() {
  GlassAudioSourceList.clear();
  GlassAudioSourceList.reserve(static_cast<std::size_t>(ChannelCount > 0 ? ChannelCount : 0));
  for (int i = 0; i < ChannelCount; ++i) {
    engine::GameObject* channel = AudioSourceTemplate ? engine::Instantiate(AudioSourceTemplate, &transform())
                                                      : nullptr;
    // Without a template, or when the copy fails, a bare object takes its place, so the pool still
    // reaches ChannelCount.
    if (!channel) {
      channel = engine::GameObject::Create("GlassAudioChannel");
      channel->transform().SetParent(&transform(), false);
    }
    // Template files cannot carry the engine's audio source yet, so the channel gets one here.
    auto* source = channel->GetComponent<engine::AudioSource>();
    if (!source) source = channel->AddComponent<engine::AudioSource>();
    GlassAudioSourceList.emplace_back(source);
  }
  glassSequencePlayed = false;
  glassSequenceTimer = 0;
  glassPlayedTimer = glassIntervalTime;
  if (GameLogic* logic = GameLogic::Instance())
    logic->ItemAudioMgr = this;
  else
    engine::Log::Warning("ItemAudioManager: no GameLogic to register with");
}

void ItemAudioManager::PlayGlassRandomAudio(engine::Vector3 pos) {
  // size() - 1 below would wrap around on an empty list.
  if (GlassAudios.empty()) return;
  for (const auto& channel : GlassAudioSourceList) {
    engine::AudioSource* source = channel.get();
    if (!source || source->isPlaying()) continue;
    std::uniform_int_distribution<std::size_t> pick(0, GlassAudios.size() - 1);
    source->transform().set_position(pos);
    source->PlayOneShot(GlassAudios[pick(random_)]);
    return;
  }
}

void ItemAudioManager::PlayGlassAudiosSequence(engine::Vector3 pos, float seconds) {
  glassSequencePlayed = true;
  glassSequenceTimer = seconds;
  // Starting at a full interval makes the next Update play a clip at once instead of 0.1 s later.
  glassPlayedTimer = glassIntervalTime;
  glassPos = pos;
}

void ItemAudioManager::Update() {
  if (!glassSequencePlayed) return;
  if (glassSequenceTimer > 0) {
    const float dt = engine::Time::deltaTime();
    glassSequenceTimer -= dt;
    glassPlayedTimer += dt;
    // With seconds = 0.25 and frames of 0.04 s, this is reached on frames 1, 4 and 7, and frame 8
    // clears the flag. Time beyond the interval is dropped, so slow frames give no catch-up clips.
    if (glassPlayedTimer >= glassIntervalTime) {
      PlayGlassRandomAudio(glassPos);
      glassPlayedTimer = 0;
    }
  } else {
    glassSequencePlayed = false;
  }
}
