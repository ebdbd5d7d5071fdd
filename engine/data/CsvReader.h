#pragma once
// Spreadsheet reader for CSV text: rows of text cells, read as text, int32 or float.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class CsvReader {
 public:
  CsvReader() = default;
  // Parses the text; the name (usually the resource path) goes into log lines.
  // Quoted cells may hold commas, doubled quotes and line breaks; LF, CRLF and CR
  // end rows; a leading UTF-8 byte-order mark and blank lines are ignored. A
  // malformed row is logged with its line and skipped.
  CsvReader(std::string_view text, std::string name);
  // Reads a file; a missing or unreadable one is logged and reads as empty.
  static CsvReader FromFile(const std::filesystem::path& path);

  int RowCount() const { return static_cast<int>(rows_.size()); }
  // The widest row's cell count; shorter rows read empty cells past their end.
  int ColumnCount() const { return columns_; }

  // Outside the sheet: "" and a log line.
  const std::string& GetCell(int column, int row) const;
  // Locale-independent; a cell that is not a number (or out of range) reads 0 and is logged.
  std::int32_t GetInt(int column, int row) const;
  float GetFloat(int column, int row) const;

  const std::string& Name() const { return name_; }

 private:
  const std::string* Find(int column, int row) const;
  void LogBadNumber(int column, int row, std::string_view kind) const;

  std::string name_;
  std::vector<std::vector<std::string>> rows_;
  int columns_ = 0;
};

}  // namespace engine
