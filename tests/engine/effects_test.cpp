#include <gtest/gtest.h>

#include "engine/animation/AnimationEvent.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/Runner.h"
#include "vector_expect.h"

using namespace engine;
using engine::testing::Runner;

namespace {

// A glove: resting pose by default, a punch loop (0 -> 1 -> 0 forward over 0.5 s) on "attack".
Animator* Glove(GameObject* go) {
  auto* a = go->AddComponent<Animator>();
  Animator::State rest{"Rest", "", 1, true, {{0, {{"", {0, 0, 0}, {}, Vector3::one()}}}}, {}};
  Animator::State punch{"Punch", "attack", 1, true,
                        {{0, {{"", {0, 0, 0}, {}, Vector3::one()}}},
                         {0.25f, {{"", {0, 0, 1}, {0, 0, 90}, Vector3::one()}}},
                         {0.5f, {{"", {0, 0, 0}, {}, Vector3::one()}}}},
                        {}};
  a->states = {punch, rest};
  return a;
}

TEST(AnimatorTest, ABoolParameterSwitchesFromAPoseToALoopingClip) {
  Runner run;
  GameObject* glove = GameObject::Create("glove");
  Animator* a = Glove(glove);
  run.Frame(0.1);
  EXPECT_EQ(a->currentState(), "Rest");
  a->SetBool("attack", true);
  EXPECT_TRUE(a->GetBool("attack"));
  run.Frame(0.1);  // switches; the clip starts at its beginning
  EXPECT_EQ(a->currentState(), "Punch");
  run.Frames(2, 0.0625);  // 0.125 s in: half way out
  ExpectNear(glove->transform().localPosition(), {0, 0, 0.5f}, 1e-3f);
  run.Frames(6, 0.0625);  // 0.5 s: the loop's end is its start
  ExpectNear(glove->transform().localPosition(), {0, 0, 0}, 1e-3f);
  run.Frames(4, 0.0625);  // 0.25 s into the second pass: fully out and turned
  ExpectNear(glove->transform().localPosition(), {0, 0, 1}, 1e-3f);
  EXPECT_NEAR(glove->transform().localEulerAngles().z, 90, 0.05f);
  a->SetInteger(Animator::StringToHash("attack"), 0);
  run.Frame(0.1);
  EXPECT_EQ(a->currentState(), "Rest");
  ExpectNear(glove->transform().localPosition(), {0, 0, 0}, 1e-4f);
}

TEST(ParticleEffectTest, EffectsPlayWhenActivatedAndWithTheirChildren) {
  Runner run;
  GameObject* effect = GameObject::Create("explode");
  GameObject* sparks = GameObject::Create("sparks");
  sparks->transform().SetParent(&effect->transform());
  auto* main = effect->AddComponent<ParticleSystem>();
  auto* child = sparks->AddComponent<ParticleSystem>();
  for (ParticleSystem* p : {main, child}) {
    p->burstCount = 5;
    p->rateOverTime = 0;
    p->startLifetime = 0.5f;
    p->duration = 0.5f;
  }
  effect->SetActive(false);
  main->Stop();
  main->Clear();
  run.Frame(0.1);
  EXPECT_FALSE(main->isPlaying());

  effect->SetActive(true);  // auto-play: every system under it starts
  EXPECT_TRUE(main->isPlaying());
  EXPECT_TRUE(child->isPlaying());
  EXPECT_EQ(child->particleCount(), 5);
  run.Frames(6, 0.1);  // the bursts die out
  EXPECT_FALSE(main->isPlaying());
  EXPECT_FALSE(child->isPlaying());

  main->Play();  // with its children
  EXPECT_TRUE(child->isPlaying());
  main->Stop();
  run.Frames(6, 0.1);
  EXPECT_FALSE(child->isPlaying());
  EXPECT_EQ(effect->GetComponentsInChildren<ParticleSystem>().size(), 2u);

  sparks->SetActive(false);
  main->playOnAwake = false;
  effect->SetActive(false);
  effect->SetActive(true);
  EXPECT_FALSE(main->isPlaying()) << "no auto-play without playOnAwake";
  main->Play();
  EXPECT_FALSE(child->isPlaying()) << "an inactive child stays quiet";
}

}  // namespace

namespace {

struct StepCounter : Component, IAnimationEventReceiver {
  std::vector<std::string> heard;
  void OnAnimationEvent(const AnimationEvent& e) override { heard.push_back(e.functionName + ":" + e.stringParameter); }
};

}  // namespace

TEST(AnimatorTest, EventsFireOncePerPassAsPlaybackCrossesThem) {
  Runner run;
  GameObject* walker = GameObject::Create("walker");
  auto* a = walker->AddComponent<Animator>();
  auto* ears = walker->AddComponent<StepCounter>();
  Animator::State idle{"Idle", "", 1, true, {{0, {{"", {}, {}, Vector3::one()}}}}, {{0, "OnIdle", "", 0, 0}}};
  // A 1 s walk cycle: left foot down at 0.25 s, right at 0.75 s.
  Animator::State walk{"Walk", "id", 2, true,
                       {{0, {{"", {}, {}, Vector3::one()}}}, {1, {{"", {}, {}, Vector3::one()}}}},
                       {{0.25f, "OnFootstep", "left", 0, 0}, {0.75f, "OnFootstep", "right", 0, 0}}};
  a->states = {walk, idle};
  run.Frame(0.1);  // entering a state fires what lies at its start
  EXPECT_EQ(ears->heard, (std::vector<std::string>{"OnIdle:"}));
  ears->heard.clear();
  a->SetInteger("id", 2);
  run.Frame(0.1);
  run.Frames(2, 0.2);  // 0.4 s in: the left foot only
  EXPECT_EQ(ears->heard, (std::vector<std::string>{"OnFootstep:left"}));
  ears->heard.clear();
  run.Frames(5, 0.2);  // on over the loop's end: right, then left again, in order
  EXPECT_EQ(ears->heard, (std::vector<std::string>{"OnFootstep:right", "OnFootstep:left"}));
  ears->heard.clear();
  ears->set_enabled(false);
  run.Frame(0.5);
  EXPECT_TRUE(ears->heard.empty());
}
