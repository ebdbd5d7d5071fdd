/*
 * Maps raw A/B result indexes to plain switches, without reading or changing anything else.
 */
#include "core/flow/ABTestRewrite.h"

namespace Korvane {

ABTestRewrite ABTestRewrite::From(int subsceneIndex, const Results& r) {
  ABTestRewrite w;
  w.enableVehicleRotate = r.session_order26 >= -1 && r.session_order26 <= 1;
  // An unmatched result (-1) counts as 0. At sub-scene 7, road_base 0 gives off and 1 gives on.
  if (r.road_base == -1 || r.road_base == 0)
    w.enableCollisionProtector = subsceneIndex < 4;
  else if (r.road_base == 1)
    w.enableCollisionProtector = subsceneIndex < 10;
  else
    w.enableCollisionProtector = false;
  w.enableCarOperationAutoMove = r.car_operation == -1 || r.car_operation == 0;
  w.artStyle = r.art_style == 2 ? 2 : r.art_style == 0 ? 0 : 1;
  w.enableStandardWeakness = r.session_standard == 1;
  // Stays empty when the test was not asked, which differs from false.
  if (r.garage_test) w.enableGarageTest = *r.garage_test == 1;
  w.enableFollowCamera = r.camera_test != 1;
  w.enableRankList = r.rank_list == 1;
  w.enableFSTimeShowAfterUI = r.ad_position != 1;
  w.enablePlayerAssemble = w.enableHyperCasualControl = r.div_prop_assemble == 1;
  // div_prop_assemble takes precedence: with both results at 1 the index is 2.
  w.abIndex = r.div_prop_assemble == 1 ? 2 : r.session_order26 == 1 ? 1 : 0;
  return w;
}

}  // namespace Korvane
