#pragma once
// The privacy settings panel of the settings popup: personalised-advert and personalised-
// push switches, the state of three Android permissions (each row opens the system's page of
// this application), the policy and SDK-list pages, and the personal-information request.
// Made from a template; its controls are found by path when it starts.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ResourceRef.h"
#include "engine/ui/Sprite.h"
#include "sdk/PrivacyChoices.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Korvane {

class PnlPrivacySetting : public engine::Component {
 public:
  static constexpr const char* IsOpenPersonalAdKey = PrivacyChoices::IsOpenPersonalAdKey;
  static constexpr const char* IsOpenPersonalPushKey = PrivacyChoices::IsOpenPersonalPushKey;
  static constexpr const char* kGranted = "已开启";
  static constexpr const char* kNotGranted = "去设置";
  static constexpr const char* kPrivacyPolicyPath = "/skelda/privacy_policy.html";
  static constexpr const char* kOtherSdksPath = "/skelda/other_sdks.html";

  engine::Ref<engine::RectTransform> rtContent;
  engine::Ref<engine::Button> _closeBtn, _btnPrivacy, _personalityAd, _personalityPush;
  engine::Ref<engine::Image> _personalityAdImage, _personalityPushImage;
  engine::Ref<engine::Button> _permissionPhoneState, _permissionExternalStorage, _permissionLocation;
  engine::Ref<engine::Text> _TMPTextPhoneState, _TMPTextExternalStorage, _TMPTextLocation;
  engine::Ref<engine::Button> _downloadPersonalInfo, _sdkList;
  float _animationDuration = 0.2f;
  engine::ResourceRef pnlDownPersonalInfoGo;  // the personal-information panel's template
  std::optional<engine::Sprite> spOpen, spClose;

  void InitUIObject();
  void UpdatePermissionStatus();
  void BackBtnClick();
  void OnBtnClosePrivacy();
  void PersonalityAdBtnClick();
  void PersonalityPushBtnClick();
  void PermissionPhoneStateBtnClick();
  void PermissionExternalStorageBtnClick();
  void PermissionLocationBtnClick();
  void SDKBtnClick();
  void DownloadPersonalInfo();
  void UpdatePersonalAdImage();
  void UpdatePersonalPushImage();
  void OnCloseAnimFinish();

  void Serialize(engine::Fields& f) override;
  void Start() override;
  void OnApplicationPause(bool pauseStatus) override;

 private:
  // Reads a switch (on when missing), stores it back as 1 or 0, and shows it.
  void NormaliseSwitch(const char* key, engine::Image* image);
  void ToggleSwitch(const char* key, engine::Image* image);
  void ShowSwitch(bool on, engine::Image* image);
};

// A row of the privacy panel. The class name is spelled so.
enum class PanelSettingItemType : int { PanelSettingItemCheck = 0, PanelSettingItemColorArrow = 1, PanelSettingItemGreyArrow = 2 };

class PnlPricacySettingItem : public engine::Component {
 public:
  PanelSettingItemType ItemType = PanelSettingItemType::PanelSettingItemCheck;
  engine::Ref<engine::Image> checkView;
  engine::Ref<engine::Text> arrowTitle;

  // A coloured-arrow row shows "已开启" or "去设置"; a check row shows nothing; a grey-arrow
  // row has no status (logged).
  void SetOpenStatus(bool open);
  void Serialize(engine::Fields& f) override;
};

}  // namespace Korvane
