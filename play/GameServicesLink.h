#pragma once
// What level code asks of the game-services root (configuration switches, the sound manager).
// The root registers its answers while it lives; without it every answer is the neutral one.

#include <functional>

struct GameServicesLink {
  bool enableStandardWeakness = false;
  bool enableGiantWeaknessBreath = false;
  std::function<void()> playTNTBombAudio;  // the sound manager's one-shot of its TNTBombAudio

  // The registered root's answers, or null when no game-services root exists.
  static const GameServicesLink* Current();
  // The root registers itself at its creation and passes null at its destruction.
  static void Register(const GameServicesLink* link);
};
