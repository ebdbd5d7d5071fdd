// The scene component that shows a label through the per-key language table.

#include <gtest/gtest.h>

#include "LaunchTestSupport.h"
#include "data/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Text.h"

namespace {

class LocalizedText : public ::testing::Test, public launchtest::LaunchTest {};

// The component finds the label on its own object during a frame, so one must pass before the
// reference can be checked. The leading :: picks the global component and not the Korvane class of
// that name.
TEST_F(LocalizedText, ShowsItsLabelThroughThePerKeyTable) {
  engine::GameObject* object = engine::GameObject::Create("Title");
  auto* label = object->AddComponent<engine::Text>();
  label->set_text("Play");
  auto* localized = object->AddComponent<::Localization>();
  runner.Frame();
  EXPECT_EQ(localized->text.get(), label);
  EXPECT_EQ(label->text(), "Play") << "the per-key table is never loaded: the text stays";

  engine::testing::LogCapture cap;
  // An object without a label gets a warning and nothing else happens.
  engine::GameObject::Create("Bare")->AddComponent<::Localization>();
  runner.Frame();
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "no text label"));
}

}  // namespace
