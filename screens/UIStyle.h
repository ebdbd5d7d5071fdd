#pragma once
// Empty markers that tag UI elements with a text or menu style in the scenes.

#include "engine/core/Component.h"

namespace Korvane::UIStyle {

class Style : public engine::Component {};

namespace TitleStyle {
class Title : public Style {};
class Header : public Title {};
class Normal : public Title {};
class Small : public Title {};
}  // namespace TitleStyle

namespace MessageStyle {
class Message : public Style {};
class Choice : public Message {};
class Normal : public Message {};
}  // namespace MessageStyle

namespace MenuStyle {
class Menu : public Style {};
class Active : public Menu {};
class Header : public Menu {};
class ImageText : public Menu {};
class Inactive : public Menu {};
class Normal : public Menu {};
class Normal2 : public Menu {};
}  // namespace MenuStyle

}  // namespace Korvane::UIStyle
