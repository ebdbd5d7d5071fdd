/*
 * Registers the style marker components with the engine's component registry under dotted names.
 * The work happens while the namespace-scope array is initialised, so no call is needed; the
 * stored results are not read. The full path in each name keeps apart classes that share a short
 * name, such as the three called Normal.
 */
#include "screens/UIStyle.h"

#include "engine/core/ComponentRegistry.h"

namespace Korvane::UIStyle {

namespace {
template <class T>
bool Register(const char* name) {
  // The name is tied to the type, to a factory that builds a fresh instance, and to the callbacks
  // the engine derives from T.
  return ::engine::ComponentRegistry::Register(
      name, typeid(T), []() -> std::unique_ptr<::engine::Component> { return std::make_unique<T>(); },
      ::engine::CallbacksOf<T>());
}

// Scenes name them by their dotted path.
[[maybe_unused]] const bool registered[] = {
    Register<Style>("UIStyle.Style"),
    Register<TitleStyle::Title>("UIStyle.TitleStyle.Title"),
    Register<TitleStyle::Header>("UIStyle.TitleStyle.Header"),
    Register<TitleStyle::Normal>("UIStyle.TitleStyle.Normal"),
    Register<TitleStyle::Small>("UIStyle.TitleStyle.Small"),
    Register<MessageStyle::Message>("UIStyle.MessageStyle.Message"),
    Register<MessageStyle::Choice>("UIStyle.MessageStyle.Choice"),
    Register<MessageStyle::Normal>("UIStyle.MessageStyle.Normal"),
    Register<MenuStyle::Menu>("UIStyle.MenuStyle.Menu"),
    Register<MenuStyle::Active>("UIStyle.MenuStyle.Active"),
    Register<MenuStyle::Header>("UIStyle.MenuStyle.Header"),
    Register<MenuStyle::ImageText>("UIStyle.MenuStyle.ImageText"),
    Register<MenuStyle::Inactive>("UIStyle.MenuStyle.Inactive"),
    Register<MenuStyle::Normal>("UIStyle.MenuStyle.Normal"),
    Register<MenuStyle::Normal2>("UIStyle.MenuStyle.Normal2"),
};
}  // namespace

}  // namespace Korvane::UIStyle
