#pragma once
// A rival's row of the leaderboard: rank, name and national flag.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Korvane {

class LeaderBoardUserOtherItem : public engine::Component {
 public:
  engine::Ref<engine::Text> textRankNum;
  engine::Ref<engine::Text> textUserName;
  engine::Ref<engine::Image> imgFlag;

  void Serialize(engine::Fields& f) override;
};

}  // namespace Korvane
