#pragma once
// The home screen's level row: the round's level numbers, a mark per level reached and the
// icons of this round's and the next round's environment.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Korvane {

class LevelProgressionBar : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Text>> LevelNumbers;
  std::vector<engine::Ref<engine::Image>> LevelImages;
  engine::Ref<engine::Image> imgEnvFrom;
  engine::Ref<engine::Image> imgEnvTo;

  // Lays the row out for the current level.
  void UpdateProgress();
  // The same for a given level index and round length (the pure part, for tests).
  struct Row {
    int first = 1;       // number of the first label
    int marks = 0;       // marks on, from the left
  };
  static Row RowFor(int levelIndex, int levelsPerRound);

  void Serialize(engine::Fields& f) override;
  void Awake() override;
};

}  // namespace Korvane
