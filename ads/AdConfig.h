/*
 * Compile-time constants reached through the class name: advert unit numbers, a coin count,
 * player-facing texts and the position names sent with adverts.
 */
#pragma once
// The fixed advert unit numbers and the few advert texts.

class AdConfig {
 public:
  AdConfig() = delete;
  static constexpr int TU_Reward_Common = 862001;
  static constexpr int TU_FullScreen_Common = 862010;
  static constexpr int TU_Native_Common = 862008;
  // The same number as TU_FullScreen_Common, so code that sees only the unit number cannot tell
  // the two uses apart.
  static constexpr int TU_Interstitial_Common = 862010;
  static constexpr int TU_Varnel_HOME = 862018;
  static constexpr int TU_Varnel_Common = 862017;
  static constexpr int TU_Banner_Common = 0;
  static constexpr int popAdRewardCoins = 50;
  static constexpr const char* Ad_NotLoad = "小视频正在赶来的路上，请稍后重试~";
  // The {0} marks where the coin amount goes, so the text has to be formatted before it is shown.
  static constexpr const char* Ad_RewardInfo = "恭喜你获得{0}金币奖励~";
  static constexpr const char* Coin_NotEnough = "钻石不够";
  static constexpr const char* Interstitial_Position_Get_Reward = "get_reward";
  static constexpr const char* Interstitial_Position_Get_Items = "get_items";
  static constexpr const char* Interstitial_Position_Discharge_Items = "discharge_items";
  static constexpr const char* Interstitial_Position_Next_Level = "next_level";
  static constexpr const char* Interstitial_Position_Unlock_Item = "unlock_item";
};
