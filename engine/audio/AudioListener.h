#pragma once
// The ear of the game: one volume and one pause over every source of the current runtime.

namespace engine {

class AudioListener {
 public:
  static float volume();
  static void set_volume(float volume);  // 0..1; the game uses 0 (sound off) or 1
  static bool pause();
  static void set_pause(bool paused);
};

}  // namespace engine
