#pragma once
// Opens a designer table from the resources, reads its cells the way every table does, and
// loads the sprites its cells name.

#include <optional>
#include <string>
#include <string_view>

#include "engine/data/CsvReader.h"
#include "engine/ui/Sprite.h"

namespace Korvane {

class ConfigSheet {
 public:
  ConfigSheet() = delete;

  // The table at a resource path such as "Korvane/Config/ConfigLevels.csv"; a missing or
  // unreadable file is logged and reads as an empty sheet.
  static engine::CsvReader Open(std::string_view resourcePath);
  // The cell cut at its first carriage return, as the tables were exported with CRLF.
  static std::string CutText(const engine::CsvReader& sheet, int column, int row);
  // The sprite of a picture resource ("<path>.png"); nothing (logged) when there is none.
  static std::optional<engine::Sprite> LoadSprite(std::string_view resourcePath);
};

}  // namespace Korvane
