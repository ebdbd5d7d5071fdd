/*
 * Turns CSV text into rows of string cells in one pass, then answers lookups by column and row.
 * The constructor does all the parsing; FromFile only loads the text and hands it over. Lookups go
 * through Find, which checks the coordinates, and the numeric getters convert the cell it returns
 * with ParseNumber. Blank and malformed rows are not stored, so a row index counts kept rows, not
 * lines of the text.
 */
#include "engine/data/CsvReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

namespace engine {
namespace {

bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

// Index just past the line break at i (CRLF counts as one).
size_t SkipLineBreak(std::string_view text, size_t i) {
  if (i < text.size() && text[i] == '\r') {
    ++i;
    if (i < text.size() && text[i] == '\n') ++i;
  } else if (i < text.size() && text[i] == '\n') {
    ++i;
  }
  return i;
}

size_t NextLineStart(std::string_view text, size_t i) {
  while (i < text.size() && !IsLineBreak(text[i])) ++i;
  return SkipLineBreak(text, i);
}

// from_chars takes neither leading blanks nor a plus sign, so both go here: " +7" becomes "7".
// "+-7" keeps its plus and so fails to parse.
std::string_view TrimForNumber(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  if (s.size() > 1 && s.front() == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
  return s;
}

// The whole trimmed cell must be the number: "12.5" read as an int32 stops at the point and yields
// nothing, and 3000000000 is out of range.
template <class T>
std::optional<T> ParseNumber(std::string_view cell) {
  std::string_view s = TrimForNumber(cell);
  if (s.empty()) return std::nullopt;
  T value{};
  std::from_chars_result r{};
  if constexpr (std::is_floating_point_v<T>) {
    r = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  } else {
    r = std::from_chars(s.data(), s.data() + s.size(), value, 10);
  }
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
  // from_chars also accepts "inf" and "nan", which must not reach callers as values.
  if constexpr (std::is_floating_point_v<T>) {
    if (!std::isfinite(value)) return std::nullopt;
  }
  return value;
}

// Static, because GetCell returns a reference that has to outlive the call.
const std::string& EmptyText() {
  static const std::string empty;
  return empty;
}

}  // namespace

CsvReader::CsvReader(std::string_view text, std::string name) : name_(std::move(name)) {
  size_t i = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  int line = 1;
  const size_t n = text.size();
  while (i < n) {
    const size_t rowStart = i;
    const int rowLine = line;
    std::vector<std::string> cells;
    bool quotedAny = false;
    const char* problem = nullptr;

    for (;;) {
      std::string cell;
      if (i < n && text[i] == '"') {
        quotedAny = true;
        bool closed = false;
        for (++i; i < n; ++i) {
          char c = text[i];
          if (c == '"') {
            // A doubled quote stands for one: "a""b" gives the cell a"b.
            if (i + 1 < n && text[i + 1] == '"') {
              cell += '"';
              ++i;
              continue;
            }
            closed = true;
            ++i;
            break;
          }
          // A CRLF counts once, at its LF, and a lone CR counts by itself, which keeps the logged
          // line numbers right.
          if (c == '\n' || (c == '\r' && (i + 1 >= n || text[i + 1] != '\n'))) ++line;
          cell += c;
        }
        if (!closed) {
          problem = "an unterminated quote";
          break;
        }
        if (i < n && text[i] != ',' && !IsLineBreak(text[i])) {
          problem = "text after a closing quote";
          break;
        }
      } else {
        while (i < n && text[i] != ',' && !IsLineBreak(text[i])) cell += text[i++];
      }
      cells.push_back(std::move(cell));
      // A comma promises another cell, so "a," at the end of the text gives two cells, the second
      // empty.
      if (i < n && text[i] == ',') {
        ++i;
        continue;
      }
      break;
    }

    if (problem) {
      Log::Warning("CSV '" + name_ + "': the row at line " + std::to_string(rowLine) + " has " +
                   problem + " and was skipped");
      // Only an unterminated quote gets here with the text used up. The line count goes back too,
      // since the breaks inside the quote are read again.
      if (i >= n) {
        // A stray quote would swallow the rest of the file: resume after the row's first line.
        i = NextLineStart(text, rowStart);
        line = rowLine + 1;
      } else {
        // Breaks inside closed quotes are already passed and counted, so only the rest of the
        // current line is dropped.
        i = NextLineStart(text, i);
        ++line;
      }
      continue;
    }
    i = SkipLineBreak(text, i);
    ++line;
    // A line holding just "" is kept as a row with one empty cell.
    const bool blank = cells.size() == 1 && cells[0].empty() && !quotedAny;
    if (blank) continue;
    columns_ = std::max(columns_, static_cast<int>(cells.size()));
    rows_.push_back(std::move(cells));
  }
}

CsvReader CsvReader::FromFile(const std::filesystem::path& path) {
  std::optional<std::string> text = AtomicFile::Read(path);
  if (!text) {
    Log::Error("CSV '" + path.string() + "' could not be read; it reads as empty");
    return CsvReader(std::string_view{}, path.string());
  }
  return CsvReader(*text, path.string());
}

// Null means outside the sheet, already logged. A column past this row's end but within the widest
// row gives the shared empty string without a warning: with rows of 3 and 1 cells, column 2 of the
// second is empty.
const std::string* CsvReader::Find(int column, int row) const {
  if (row < 0 || row >= RowCount() || column < 0 || column >= columns_) {
    Log::Warning("CSV '" + name_ + "': cell (column " + std::to_string(column) + ", row " +
                 std::to_string(row) + ") is outside the sheet of " + std::to_string(columns_) +
                 " columns and " + std::to_string(RowCount()) + " rows");
    return nullptr;
  }
  const auto& cells = rows_[static_cast<size_t>(row)];
  return static_cast<size_t>(column) < cells.size() ? &cells[static_cast<size_t>(column)]
                                                    : &EmptyText();
}

const std::string& CsvReader::GetCell(int column, int row) const {
  const std::string* cell = Find(column, row);
  return cell ? *cell : EmptyText();
}

std::int32_t CsvReader::GetInt(int column, int row) const {
  const std::string* cell = Find(column, row);
  if (!cell) return 0;
  // An empty cell is no number either, so it is logged and reads 0.
  if (auto v = ParseNumber<std::int32_t>(*cell)) return *v;
  LogBadNumber(column, row, "an integer");
  return 0;
}

float CsvReader::GetFloat(int column, int row) const {
  const std::string* cell = Find(column, row);
  if (!cell) return 0.0f;
  if (auto v = ParseNumber<float>(*cell)) return *v;
  LogBadNumber(column, row, "a number");
  return 0.0f;
}

// Find has already accepted these coordinates, so GetCell adds no second warning.
void CsvReader::LogBadNumber(int column, int row, std::string_view kind) const {
  Log::Warning("CSV '" + name_ + "': cell (column " + std::to_string(column) + ", row " +
               std::to_string(row) + ") '" + GetCell(column, row) + "' is not " +
               std::string(kind) + "; it reads 0");
}

}  // namespace engine
