#pragma once
// Typed usage records: a path from EventPath, keys from EventKey and a few typed values,
// built in one reusable dictionary per path and sent through SDKUtil.Record. Main thread only.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace Korvane {

enum class EventPath : std::int32_t {
  home_page_show = 0,
  game_settlement = 1,
  double_page_show = 2,
  double_page_click = 3,
  add_car_show = 4,
  add_car_click = 5,
  model_page_show = 6,
  model_page_click = 7,
  skip_level_show = 8,
  skip_level_click = 9,
  property_up = 10,
  shop_click = 11,
  shop_click_record = 12,
  gbg_ad_should_show_cp = 13,
  gbg_ad_show_cp = 14,
  gbg_ad_click_cp = 15,
  home_page_click = 16,
  COUNT = 17,
};

enum class EventKey : std::int32_t {
  level = 0,
  leveltime = 1,
  car_set = 2,
  car_use = 3,
  car_drop = 4,
  result = 5,
  ID = 6,
  property_type = 7,
  property_level = 8,
  unlock_type = 9,
  click_record = 10,
  total_coin = 11,
  coins = 12,
  star = 13,
  unlock_id = 14,
  ad_tag = 15,
  COUNT = 16,
};

enum class GameSettlementResult : std::int32_t { success = 0, fail = 1, COUNT = 2 };

enum class PropertyUpType : std::int32_t { strength = 0, speed = 1, balance = 2, COUNT = 3 };

class KorvaneUsageManager {
 public:
  KorvaneUsageManager() = delete;
  using EventDictionary = std::map<std::string, std::string>;

  static constexpr std::array<std::string_view, 17> EventPathStrs = {
      "home_page_show",  "game_settlement",   "double_page_show",      "double_page_click", "add_car_show",
      "add_car_click",   "model_page_show",   "model_page_click",      "skip_level_show",   "skip_level_click",
      "property_up",     "shop_click",        "shop_click_record",     "gbg_ad_should_show_cp",
      "gbg_ad_show_cp",  "gbg_ad_click_cp",   "home_page_click"};
  static constexpr std::array<std::string_view, 16> EventKeyStrs = {
      "level", "leveltime",    "car_set",      "car_use",     "car_drop",   "result", "ID",   "property_type",
      "property_level", "unlock_type", "click_record", "total_coin", "coins", "star", "unlock_id", "ad_tag"};
  static constexpr std::array<std::string_view, 2> GameSettlementResultStrs = {"success", "fail"};
  static constexpr std::array<std::string_view, 3> PropertyUpTypeStrs = {"strength", "speed", "balance"};

  // The path's reusable dictionary, cleared; null (logged) for a path out of the table.
  static EventDictionary* GetEmptyEventPathDictionary(EventPath eventPath);
  // A key out of the table (logged) or a null dictionary adds nothing.
  static void AddEventKeyValue(EventDictionary* dict, EventKey eventKey, std::int32_t value);
  static void AddEventKeyValue(EventDictionary* dict, EventKey eventKey, const std::string& value);
  static void AddEventKeyValue(EventDictionary* dict, EventKey eventKey, GameSettlementResult result);
  static void AddEventKeyValue(EventDictionary* dict, EventKey eventKey, PropertyUpType type);
  // Under the path's own name, with no event name.
  static void RecordDictionary(EventPath eventPath, EventDictionary* dict);
  // Under a given path, with the EventPath's name as the event name.
  static void RecordDictionary(const std::string& path, EventPath eventName, EventDictionary* dict);
};

}  // namespace Korvane
