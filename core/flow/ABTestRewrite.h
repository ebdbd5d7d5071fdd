#pragma once
// What a level-scene choice makes of the A/B results: the configuration switches that depend
// on them and the player's scene group. A plain value, so the table is checked on its own.

#include <cstdint>
#include <optional>

namespace Korvane {

struct ABTestRewrite {
  // Result indexes as the SDK manager answers them; -1 when the remote value matched nothing.
  struct Results {
    int session_order26 = -1;
    int road_base = -1;
    int car_operation = -1;
    int art_style = -1;
    int session_standard = -1;
    std::optional<int> garage_test;  // asked on the first choice since start-up only
    int camera_test = -1;
    int rank_list = -1;
    int ad_position = -1;
    int div_prop_assemble = -1;
  };

  bool enableVehicleRotate = false;
  bool enableCollisionProtector = false;
  bool enableCarOperationAutoMove = false;
  std::int32_t artStyle = 1;
  bool enableStandardWeakness = false;
  std::optional<bool> enableGarageTest;
  bool enableFollowCamera = false;
  bool enableRankList = false;
  bool enableFSTimeShowAfterUI = false;
  bool enablePlayerAssemble = false;
  bool enableHyperCasualControl = false;
  int abIndex = 0;

  static ABTestRewrite From(int subsceneIndex, const Results& r);
};

}  // namespace Korvane
