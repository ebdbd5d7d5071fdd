#pragma once
// The player's own row of the leaderboard: rank, the editable name and the destroyed blocks.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class InputField;
class RectTransform;
class Text;
}  // namespace engine

namespace Korvane {

class LeaderBoardUserSelfItem : public engine::Component {
 public:
  static constexpr int kNameMaxLength = 16;  // code points

  engine::Ref<engine::Text> textRankNum;
  engine::Ref<engine::InputField> inputUserName;
  engine::Ref<engine::Text> textGiantBlockCount;
  engine::Ref<engine::RectTransform> rect;

  // A typed name made safe to keep: broken UTF-8 and control characters dropped, cut to
  // kNameMaxLength. An empty name stays empty.
  static std::string CleanName(std::string_view typed);

  void Serialize(engine::Fields& f) override;
  void Awake() override;
};

}  // namespace Korvane
