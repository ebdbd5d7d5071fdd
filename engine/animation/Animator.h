#pragma once
// Plays one of a few authored states, chosen by bool and int parameters: a held pose or a
// looping clip of keyed local poses for the object and its children. A state's events are
// handed to the object's IAnimationEventReceiver components as playback passes them.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/animation/AnimationEvent.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {

class Animator : public Component {
 public:
  // One transform's local pose at a key; `path` is a child path ("" the object itself).
  struct Pose {
    std::string path;
    Vector3 localPosition;
    Vector3 localEulerAngles;
    Vector3 localScale = Vector3::one();
    void Serialize(Fields& f);
  };
  struct Key {
    float time = 0;
    std::vector<Pose> poses;
    void Serialize(Fields& f);
  };
  // Plays while `parameter` holds `value` (bools are 0 and 1); a state without a parameter
  // is the default. The first state whose condition holds wins. A single key is a pose.
  struct State {
    std::string name;
    std::string parameter;
    int value = 1;
    bool loop = true;
    std::vector<Key> keys;  // in time order
    // Times within the clip (0 to its length); each fires once per pass of a looping clip.
    std::vector<AnimationEvent> events;
    void Serialize(Fields& f);
  };
  std::vector<State> states;
  float speed = 1;

  static int StringToHash(const std::string& name);

  void SetBool(const std::string& name, bool value) { SetInteger(StringToHash(name), value ? 1 : 0); }
  void SetBool(int id, bool value) { SetInteger(id, value ? 1 : 0); }
  bool GetBool(const std::string& name) const { return GetInteger(StringToHash(name)) != 0; }
  void SetInteger(const std::string& name, int value) { SetInteger(StringToHash(name), value); }
  void SetInteger(int id, int value);
  int GetInteger(const std::string& name) const { return GetInteger(StringToHash(name)); }
  int GetInteger(int id) const;

  // The playing state's name ("" when none applies) and its time in seconds.
  const std::string& currentState() const;
  float stateTime() const { return time_; }

  void Serialize(Fields& f) override;
  void OnEnable() override;
  void Update() override;
  // Advances by `dt` seconds and shows the pose (the frame loop calls it through Update).
  void Step(float dt);

 private:
  int Choose() const;
  void Show(const State& s, float t);
  // Fires the events of `s` passed on the way from clip time `from` (excluded; below 0 takes
  // in the events at 0) forward by `advance` seconds.
  void FireEvents(const State& s, float from, float advance);

  std::unordered_map<int, int> parameters_;
  int current_ = -1;
  float time_ = 0;
};

}  // namespace engine
