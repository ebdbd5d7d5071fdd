#pragma once
// The rate-the-game panel: stars, a submit and a later button, stored counters and a one-day
// wait after "later". Nothing in the game opens it.
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Glentary {

class RateBehaviour : public engine::Component {
 public:
  engine::Ref<engine::Text> usText, tipText;
  std::array<engine::Ref<engine::Image>, 5> stars;
  std::optional<engine::Sprite> selectSprite, unSelectSprite;
  engine::Ref<engine::Button> laterButton, submitButton;
  engine::Ref<engine::GameObject> toast, Panle;
  engine::Ref<engine::Image> iconImage, submitImage;
  engine::Ref<engine::Text> submitText;
  int starCount = 0;
  std::function<void()> actionOnClose;

  // Whether a prompt is due: not after a rating or two "later"s, nor within a day of a later
  // (then `closeAction` runs). When one is due nothing happens.
  static void Show(const std::function<void()>& closeAction);
  void OnOpen(std::function<void()> onClose);
  void OnLightStar(int count);
  void OnSubmitButton();
  void OnLaterButton();
  void LaterClose();
  void Close() {}
  // The store page of an application id; the id must be a package name.
  static void JumpToReview(const std::string& args);
  void BtnStyle(float alpha);
  void AutoScale(float scale);

  static bool IsFirstOpenScoreGuide();
  static int ShowCount();
  static int LaterCnt();
  static int SubmitCnt();

 private:
  void SendRecord(int value, const char* action, std::optional<int> star);
  engine::Routine LaterCloseAfter(float seconds);
};

}  // namespace Glentary
