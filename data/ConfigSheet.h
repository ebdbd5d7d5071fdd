#pragma once
// Opens a designer table from the resources folder and reads its cells the way every table does.

#include <string>
#include <string_view>

#include "engine/data/CsvReader.h"

namespace Korvane {

class ConfigSheet {
 public:
  ConfigSheet() = delete;

  // The table at a resource path such as "Korvane/Config/ConfigLevels.csv"; a missing or
  // unreadable file is logged and reads as an empty sheet.
  static engine::CsvReader Open(std::string_view resourcePath);
  // The cell cut at its first carriage return, as the tables were exported with CRLF.
  static std::string CutText(const engine::CsvReader& sheet, int column, int row);
};

}  // namespace Korvane
