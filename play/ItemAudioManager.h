#pragma once
// A fixed pool of audio sources that plays glass-break clips, one at a time or as a timed
// sequence (a car's contact with the giant, the giant's collapse).

#include <random>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/Vector3.h"

class ItemAudioManager : public engine::Component {
 public:
  static constexpr float glassIntervalTime = 0.1f;

  engine::Template AudioSourceTemplate;  // one channel
  std::vector<engine::AudioClipPtr> GlassAudios;
  int ChannelCount = 0;
  std::vector<engine::Ref<engine::AudioSource>> GlassAudioSourceList;  // the channels

  bool glassSequencePlayed = false;
  float glassSequenceTimer = 0;
  float glassPlayedTimer = glassIntervalTime;
  engine::Vector3 glassPos;

  // The first idle channel plays one clip at `pos`; with every channel busy, or no clips, nothing.
  void PlayGlassRandomAudio(engine::Vector3 pos);
  // Starts or restarts the sequence: a clip about every 0.1 s for `seconds`.
  void PlayGlassAudiosSequence(engine::Vector3 pos, float seconds);

  void Serialize(engine::Fields& f) override;
  void Awake() override;
  void Update() override;

 private:
  std::mt19937 random_{std::random_device{}()};
};
