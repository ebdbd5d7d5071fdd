/*
 * Gives the table loaders one way to reach their data: a resource path becomes a reader over the
 * loaded text, and a picture path becomes a sprite record once the picture has been located.
 * Nothing is kept between calls.
 */
#include "data/ConfigSheet.h"

#include <optional>

#include "core/kit/RZUtilities.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace Korvane {

engine::CsvReader ConfigSheet::Open(std::string_view resourcePath) {
  std::optional<std::string> text = engine::Resources::LoadText(resourcePath);
  if (!text) return engine::CsvReader("", std::string(resourcePath));
  return engine::CsvReader(*text, std::string(resourcePath));
}

std::string ConfigSheet::CutText(const engine::CsvReader& sheet, int column, int row) {
  return RZUtilities::RemoveChar(sheet.GetCell(column, row), '\r');
}

std::optional<engine::Sprite> ConfigSheet::LoadSprite(std::string_view resourcePath) {
  if (!engine::Resources::Locate(resourcePath, {".png"})) {
    engine::Log::Error("ConfigSheet: no sprite at '" + std::string(resourcePath) + "'");
    return std::nullopt;
  }
  // Only the name and the texture path are set; the remaining fields keep their defaults.
  engine::Sprite sprite;
  sprite.name = RZUtilities::GetAssetNameFromPath(resourcePath);
  sprite.texturePath = std::string(resourcePath);
  return sprite;
}

}  // namespace Korvane
