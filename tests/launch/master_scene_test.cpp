// What the master scene gives the game-services root: its sound channels and clips, and the
// level table's environment icons.

#include <gtest/gtest.h>

#include "LaunchFlowSupport.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "engine/testing/LogCapture.h"
#include "engine/storage_temp_folder.h"
#include "play/TNTTrigger.h"

namespace {

using Korvane::KorvaneGameCommercializationManager;

TEST(MasterScene, GivesTheSoundManagerItsChannelsAndClipsAndTheLevelTableItsIcons) {
  engine::testing::TempFolder folder;
  launchtest::LaunchRun run(folder.Path());
  engine::testing::LogCapture cap;
  ASSERT_TRUE(run.Boot());
  KorvaneGameCommercializationManager* root = KorvaneGameCommercializationManager::Instance();
  // The checks below go through the root's managers, which can be relied on once its
  // initialisation has finished.
  ASSERT_TRUE(root && root->IsInitFinished());
  Korvane::GameSoundManager& sound = *root->GameSoundMgr;
  ASSERT_TRUE(sound.soundSource);
  ASSERT_TRUE(sound.musicSource);
  // Music and effects need a source each, since two references to one source would make them share
  // its playback.
  EXPECT_NE(sound.soundSource.get(), sound.musicSource.get());
  for (const auto& clip : {sound.TNTBombAudio, sound.LeaderBoardRollAudio, sound.LeaderBoardFinishAudio}) {
    ASSERT_TRUE(clip);
    EXPECT_GT(clip->length(), 0.0f);
  }

  const auto& icons = root->GameConfigMgr->LevelsConfig.ConfigEnvIcons;
  ASSERT_EQ(icons.size(), 4u);
  EXPECT_EQ(icons[0].texturePath, "Korvane/Icons/Env/Env_City");
  for (const engine::Sprite& icon : icons) EXPECT_EQ(icon.rect.width, 128) << icon.texturePath;
  int from = -1, to = -1;
  // 17 / 5 gives round 3, which picks icon 3. The following round would be 4, and with four icons
  // it wraps round to 0.
  root->GetEnvIconIndex(17, from, to);  // round 3 of five levels
  EXPECT_EQ(from, 3);
  EXPECT_EQ(to, 0);
  // Checked before the crate is created, so it covers what the boot and the lookups above have
  // logged.
  EXPECT_EQ(cap.Count(engine::LogLevel::Error), 0);

  // A TNT crate that goes off is heard.
  auto* crate = engine::GameObject::Create("TNT")->AddComponent<TNTTrigger>();
  // The source must be silent first, or the check after the explosion could pass because of an
  // earlier sound.
  EXPECT_FALSE(sound.soundSource->isPlaying());
  crate->DoCastExplosion();
  EXPECT_TRUE(sound.soundSource->isPlaying());
}

}  // namespace
