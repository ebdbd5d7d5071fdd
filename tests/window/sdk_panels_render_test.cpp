// The SDK side's screens as drawn: the stand-in's full-window advert, the privacy settings
// panel and a toast. GIANTS_SAVE_SHOTS=<folder> keeps the pictures for a look.
#include <gtest/gtest.h>

#include <cstdlib>

#include "WindowFixture.h"
#include "android/AdvertPanel.h"
#include "android/AndroidDevice.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/platform/sdl/PngFile.h"
#include "engine/render/Camera.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage_temp_folder.h"
#include "sdk/GlentSDK.h"
#include "sdk/PnlPrivacySetting.h"

namespace {

// Opens the SDK side's panels directly in an otherwise empty window, without loading the game's
// first scene, and checks them by counting pixels near their known colours.
class SdkPanelsRenderTest : public WindowTest {
 protected:
  void SetUp() override {
    engine::Application::SetResourcesPath(GIANTS_RESOURCES_DIR);
    engine::PlayerPrefs::SetDirectory(data.Path());
    WindowTest::SetUp();
    if (!platform_) return;
    // No scene is loaded here, so the camera has to be made by hand; without a window there is no
    // use for one.
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->AddComponent<engine::Camera>();
  }
  std::vector<std::uint8_t> ShootAs(const char* name) {
    std::vector<std::uint8_t> picture = Shoot();
    if (const char* folder = std::getenv("GIANTS_SAVE_SHOTS"))
      engine::PngFile::Save(std::string(folder) + "/" + name + ".png", picture, 540, 960);
    return picture;
  }
  // Holds the preferences of one test, so nothing saved carries over to the next.
  engine::testing::TempFolder data;
};

TEST_F(SdkPanelsRenderTest, AShownAdvertCoversTheWindowAndOffersCloseAfterItsCountdown) {
  auto sdk = android::AndroidDevice::Current().Adverts();
  android::AdvertPanel* panel = android::AdvertPanel::Open(sdk, android::AdvertKind::Rewarded, 862001, {});
  runner_.Frame();
  std::vector<std::uint8_t> playing = ShootAs("advert_countdown");
  // The limits are areas in pixels: a tenth of the window, 51840, for the backdrop, and half of a
  // 450x550 block, 123750, for the advert.
  EXPECT_GT(CountNear(playing, engine::Color(0.08f, 0.09f, 0.12f), 4), 540 * 960 / 10) << "the backdrop";
  EXPECT_GT(CountNear(playing, engine::Color(0.93f, 0.55f, 0.16f), 4), 450 * 550 / 2) << "the advert";
  EXPECT_FALSE(panel->closable());
  // 360 frames, six seconds at 60 a second, are enough to end the countdown. Before that the panel
  // must refuse to close.
  runner_.Frames(6 * 60);
  ASSERT_TRUE(panel->closable());
  std::vector<std::uint8_t> done = ShootAs("advert_closable");
  EXPECT_GT(CountNear(done, engine::Color(0.2f, 0.2f, 0.22f), 4), 60 * 40) << "the close button";
}

TEST_F(SdkPanelsRenderTest, ThePrivacyPanelAndAToastAreDrawnOverTheGame) {
  // The template is looked up under the resources path given in SetUp.
  engine::GameObject* object = engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/PnlPrivacySetting"));
  ASSERT_NE(object, nullptr);
  runner_.Frame();
  // The toast is raised after the panel, and the 20 frames let it appear while being too few for
  // it to end, so the saved picture shows both.
  Glentary::GlentSDK::ShowToastText("网络异常，请检查网络连接！");
  runner_.Frames(20);
  std::vector<std::uint8_t> picture = ShootAs("privacy_panel");
  // At least a fifth of the window, 103680 pixels, must have the panel's near-white; the tolerance
  // of 4 keeps other light colours out.
  EXPECT_GT(CountNear(picture, engine::Color(0.95f, 0.95f, 0.96f), 4), 540 * 960 / 5) << "the panel";
  EXPECT_GT(CountNear(picture, engine::Color(76 / 255.0f, 196 / 255.0f, 92 / 255.0f), 6), 300) << "the switches";

  // Called directly instead of through a tap, so this part does not depend on where the panel puts
  // its button.
  object->GetComponent<Korvane::PnlPrivacySetting>()->DownloadPersonalInfo();
  runner_.Frames(200);  // the toast has gone
  std::vector<std::uint8_t> info = ShootAs("personal_info");
  // 7500 pixels, the area of a 150x50 button.
  EXPECT_GT(CountNear(info, engine::Color(0.93f, 0.55f, 0.16f), 4), 150 * 50) << "the send button";
}

}  // namespace
