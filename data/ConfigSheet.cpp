#include "data/ConfigSheet.h"

#include <filesystem>

#include "core/RZUtilities.h"
#include "engine/core/Application.h"

namespace Korvane {

engine::CsvReader ConfigSheet::Open(std::string_view resourcePath) {
  return engine::CsvReader::FromFile(std::filesystem::path(engine::Application::resourcesPath()) /
                                     std::string(resourcePath));
}

std::string ConfigSheet::CutText(const engine::CsvReader& sheet, int column, int row) {
  return RZUtilities::RemoveChar(sheet.GetCell(column, row), '\r');
}

}  // namespace Korvane
