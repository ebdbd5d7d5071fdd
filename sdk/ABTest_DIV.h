#pragma once
// The game's 14 A/B tests: a diversion's name and its remote parameter's name share a value.

#include <cstdint>

namespace Korvane {

enum class ABTest_DIV : std::int32_t {
  DIV_FS_FIRST_TEST = 0,
  DIV_LEVEL_UP_TEST = 1,
  DIV_MISSION_ORDER26 = 2,
  DIV_ROAD_BASE18 = 3,
  DIV_CAR_SPEED18 = 4,
  DIV_CAR_OPERATION = 5,
  DIV_ART_STYLE = 6,
  DIV_SESSION_STANDARD = 7,
  DIV_GARAGE_TEST = 8,
  DIV_CAMERA_TEST = 9,
  DIV_AD_START27 = 10,
  DIV_RANK_LIST = 11,
  DIV_AD_POSITION = 12,
  DIV_PROP_ASSEMBLE = 13,
  COUNT = 14,
};

enum class ABTest_DIV_Param : std::int32_t {
  fs_first_test = 0,
  level_up_test = 1,
  session_order26 = 2,
  road_base = 3,
  car_speed = 4,
  car_operation = 5,
  art_style = 6,
  session_standard = 7,
  garage_test = 8,
  camera_test = 9,
  ad_start27 = 10,
  rank_list = 11,
  ad_position = 12,
  div_prop_assemble = 13,
  COUNT = 14,
};

}  // namespace Korvane
