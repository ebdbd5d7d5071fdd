/*
 * Drives the privacy panel from stored switches and the system's permission state. Start finds the
 * controls, attaches their handlers, normalises both switches and hands the choices to the SDK,
 * then fills the permission labels. A switch click stores the new value, redraws it and passes the
 * choices on again. Permission rows only open the system settings, and their labels are read again
 * when the application resumes. The stored preferences are the sole record of the switches; the
 * panel keeps no copy.
 */
#include "sdk/PnlPrivacySetting.h"

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/java/AndroidPermission.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "sdk/AndroidUtil.h"
#include "sdk/PublisherSettings.h"

namespace Korvane {

ENGINE_COMPONENT(PnlPrivacySetting);
ENGINE_COMPONENT(PnlPricacySettingItem);

namespace {

// Relative to the panel's own transform, with a trailing slash so that a row name can be appended
// directly.
constexpr const char* kRows = "Content/ScrollView/Viewport/Content/";

// Host and path are joined as they stand; both page constants begin with '/', so no separator is
// added.
void OpenPage(const char* path) {
  const std::string host = PublisherSettings::WebHost();
  if (host.empty()) {
    engine::Log::Error(std::string("PnlPrivacySetting: no web host is set; ") + path + " is not opened");
    return;
  }
  engine::Application::OpenURL(host + path);
}

// A sprite is serialized as its texture path. Writing emits the path and leaves the sprite alone;
// reading reloads it only when the path differs from the current one, and a path that tests as
// unset clears it.
std::optional<engine::Sprite> SpriteField(engine::Fields& f, const char* name, std::optional<engine::Sprite>& sprite) {
  engine::ResourceRef path{sprite ? sprite->texturePath : std::string()};
  const std::string before = path.path;
  f(name, path);
  if (f.reading() && path.path != before) sprite = path ? engine::Sprite::Load(path.path) : std::nullopt;
  return sprite;
}

}  // namespace

void PnlPrivacySetting::Serialize(engine::Fields& f) {
  f("_animationDuration", _animationDuration);
  f("pnlDownPersonalInfoGo", pnlDownPersonalInfoGo);
  SpriteField(f, "spOpen", spOpen);
  SpriteField(f, "spClose", spClose);
}

void PnlPrivacySetting::Start() {
  // Must run first: UpdatePermissionStatus writes to the labels found here and skips those still
  // null.
  InitUIObject();
  UpdatePermissionStatus();
}

void PnlPrivacySetting::OnApplicationPause(bool pauseStatus) {
  if (!pauseStatus) UpdatePermissionStatus();  // a permission changed in the system settings shows at once
}

void PnlPrivacySetting::InitUIObject() {
  engine::Transform* content = transform().Find("Content");
  rtContent = content ? content->gameObject().GetComponent<engine::RectTransform>() : nullptr;
  // Gives the content the screen's proportions at its present width: a width of 540 on a 1080 by
  // 2400 screen gives a height of 540 * 2400 / 1080 = 1200.
  if (auto* rt = rtContent.get()) {
    const float w = rt->rect().width;
    rt->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical,
                                  w * static_cast<float>(engine::Screen::height()) / static_cast<float>(engine::Screen::width()));
  }
  // Finds one button, stores it in the given reference and attaches the click handler. It returns
  // the transform even if that has no Button, so callers can still look for an Image or a title
  // under it; null means that the path itself was not found.
  auto find = [this](const std::string& path, engine::Ref<engine::Button>& button, void (PnlPrivacySetting::*click)()) {
    engine::Transform* t = transform().Find(path);
    button = t ? t->gameObject().GetComponent<engine::Button>() : nullptr;
    // The member pointer is captured by value because the handler outlives this call.
    if (auto* b = button.get()) b->onClick.AddListener([this, click] { (this->*click)(); });
    else engine::Log::Error("PnlPrivacySetting: no button at " + path);
    return t;
  };
  // Accepts the null that find returns for a missing row and passes it on as a null label, which
  // UpdatePermissionStatus then skips.
  auto label = [](engine::Transform* row) -> engine::Text* {
    engine::Transform* title = row ? row->Find("colorArrowTitle") : nullptr;
    return title ? title->gameObject().GetComponent<engine::Text>() : nullptr;
  };
  const std::string rows = kRows;
  find("Content/titleBar/btnClose", _closeBtn, &PnlPrivacySetting::BackBtnClick);
  // The image and the stored switch are handled only if the row exists; without it the preference
  // is left untouched.
  if (engine::Transform* t = find(rows + "personalityAd/checkView", _personalityAd, &PnlPrivacySetting::PersonalityAdBtnClick)) {
    _personalityAdImage = t->gameObject().GetComponent<engine::Image>();
    NormaliseSwitch(IsOpenPersonalAdKey, _personalityAdImage.get());
  }
  if (engine::Transform* t =
          find(rows + "personalityPush/checkView", _personalityPush, &PnlPrivacySetting::PersonalityPushBtnClick)) {
    _personalityPushImage = t->gameObject().GetComponent<engine::Image>();
    NormaliseSwitch(IsOpenPersonalPushKey, _personalityPushImage.get());
  }
  _TMPTextPhoneState = label(find(rows + "permissionPhoneState/colorArrow", _permissionPhoneState,
                                  &PnlPrivacySetting::PermissionPhoneStateBtnClick));
  _TMPTextExternalStorage = label(find(rows + "permissionExternalStorage/colorArrow", _permissionExternalStorage,
                                       &PnlPrivacySetting::PermissionExternalStorageBtnClick));
  _TMPTextLocation = label(find(rows + "permissionLocation/colorArrow", _permissionLocation,
                                &PnlPrivacySetting::PermissionLocationBtnClick));
  find(rows + "downloadPersonalInfo", _downloadPersonalInfo, &PnlPrivacySetting::DownloadPersonalInfo);
  find("Content/btnPrivacy", _btnPrivacy, &PnlPrivacySetting::OnBtnClosePrivacy);
  find(rows + "sdkList", _sdkList, &PnlPrivacySetting::SDKBtnClick);
  // The choices reach the SDK, which otherwise would never hear of them.
  PrivacyChoices::PassToSdk();
}

// With no sprite loaded for the state, the image's sprite is set to empty instead of keeping the
// previous one.
void PnlPrivacySetting::ShowSwitch(bool on, engine::Image* image) {
  if (image) image->sprite = on ? spOpen : spClose;
}

// Only 1 counts as on. A missing key reads as 1 and is stored as 1, while a stray value such as 2
// shows as off and is stored as 0.
void PnlPrivacySetting::NormaliseSwitch(const char* key, engine::Image* image) {
  const bool on = engine::PlayerPrefs::GetInt(key, 1) == 1;
  engine::PlayerPrefs::SetInt(key, on ? 1 : 0);
  ShowSwitch(on, image);
}

// Flips what NormaliseSwitch would show: 1 or a missing key becomes 0, and anything else becomes
// 1. The value is stored before PassToSdk is called, so the preferences already hold the new
// choice by then.
void PnlPrivacySetting::ToggleSwitch(const char* key, engine::Image* image) {
  const bool on = engine::PlayerPrefs::GetInt(key, 1) != 1;
  engine::PlayerPrefs::SetInt(key, on ? 1 : 0);
  ShowSwitch(on, image);
  PrivacyChoices::PassToSdk();
}

void PnlPrivacySetting::PersonalityAdBtnClick() { ToggleSwitch(IsOpenPersonalAdKey, _personalityAdImage.get()); }
void PnlPrivacySetting::PersonalityPushBtnClick() { ToggleSwitch(IsOpenPersonalPushKey, _personalityPushImage.get()); }

// Redraws from the stored value without writing it or calling the SDK; a missing key shows as on.
void PnlPrivacySetting::UpdatePersonalAdImage() {
  ShowSwitch(engine::PlayerPrefs::GetInt(IsOpenPersonalAdKey, 1) == 1, _personalityAdImage.get());
}
void PnlPrivacySetting::UpdatePersonalPushImage() {
  ShowSwitch(engine::PlayerPrefs::GetInt(IsOpenPersonalPushKey, 1) == 1, _personalityPushImage.get());
}

void PnlPrivacySetting::UpdatePermissionStatus() {
  using P = engine::AndroidPermission;
  auto show = [](engine::Text* label, bool granted) {
    if (label) label->set_text(granted ? kGranted : kNotGranted);
  };
  show(_TMPTextPhoneState.get(), P::HasUserAuthorizedPermission("android.permission.READ_PHONE_STATE"));
  // One label stands for two permissions and reads as granted only when both reading and writing
  // are allowed.
  show(_TMPTextExternalStorage.get(), P::HasUserAuthorizedPermission("android.permission.READ_EXTERNAL_STORAGE") &&
                                          P::HasUserAuthorizedPermission("android.permission.WRITE_EXTERNAL_STORAGE"));
  show(_TMPTextLocation.get(), P::HasUserAuthorizedPermission("android.permission.ACCESS_COARSE_LOCATION"));
}

// The row can't change the permission itself. The user does so on the system page, and the label
// follows when OnApplicationPause(false) arrives on return.
void PnlPrivacySetting::PermissionPhoneStateBtnClick() { AndroidUtil::OpenSystemAppSetting(); }
void PnlPrivacySetting::PermissionExternalStorageBtnClick() { AndroidUtil::OpenSystemAppSetting(); }
void PnlPrivacySetting::PermissionLocationBtnClick() { AndroidUtil::OpenSystemAppSetting(); }
void PnlPrivacySetting::OnBtnClosePrivacy() { OpenPage(kPrivacyPolicyPath); }
void PnlPrivacySetting::SDKBtnClick() { OpenPage(kOtherSdksPath); }
void PnlPrivacySetting::BackBtnClick() { engine::Destroy(&gameObject()); }
void PnlPrivacySetting::OnCloseAnimFinish() { transform().set_localPosition({0, 0, 0}); }

// Loads the template at each click and instantiates it under this panel's transform. If it can't
// be loaded, the click is logged and nothing opens.
void PnlPrivacySetting::DownloadPersonalInfo() {
  engine::Template t = engine::Resources::LoadTemplate(pnlDownPersonalInfoGo);
  if (!t) {
    engine::Log::Error("PnlPrivacySetting: no personal-information panel template");
    return;
  }
  engine::Instantiate(t, &transform());
}

void PnlPricacySettingItem::Serialize(engine::Fields& f) {
  f("ItemType", ItemType);
  f("checkView", checkView);
  f("arrowTitle", arrowTitle);
}

// Only a colour-arrow row with a title changes, using the same two texts as the panel's permission
// labels. A check row ignores the call, and ItemType must be set before it, as it defaults to the
// check kind.
void PnlPricacySettingItem::SetOpenStatus(bool open) {
  switch (ItemType) {
    case PanelSettingItemType::PanelSettingItemCheck: break;
    case PanelSettingItemType::PanelSettingItemColorArrow:
      if (auto* title = arrowTitle.get()) title->set_text(open ? PnlPrivacySetting::kGranted : PnlPrivacySetting::kNotGranted);
      break;
    case PanelSettingItemType::PanelSettingItemGreyArrow:
      engine::Log::Error("PnlPricacySettingItem.SetOpenStatus: a grey-arrow row has no status");
      break;
  }
}

}  // namespace Korvane
