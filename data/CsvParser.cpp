/*
 * Parses a typed CSV text in one pass: Run cuts it into rows, cuts each row into cells and stores
 * the cells as items. The first three rows are header, types and explanations by position, and the
 * type row has to come before the data because it supplies the converter of each data cell. Rows
 * after the header share it through a shared pointer, which is what lookup by column name relies
 * on. An error leaves Run as an exception, so the caller gets no partial content.
 */
#include "data/CsvParser.h"

#include <cstdint>
#include <stdexcept>

namespace CSV {

std::string Item::Text() const {
  const std::any& v = m_Object;
  if (!v.has_value()) return {};
  // The pointer form of any_cast gives null on a mismatch, so the types are tried in turn; a float
  // or a double matches none of them and reaches the throw.
  if (auto* s = std::any_cast<std::string>(&v)) return *s;
  if (auto* i = std::any_cast<std::int32_t>(&v)) return std::to_string(*i);
  if (auto* u = std::any_cast<std::uint32_t>(&v)) return std::to_string(*u);
  if (auto* l = std::any_cast<std::int64_t>(&v)) return std::to_string(*l);
  if (auto* b = std::any_cast<bool>(&v)) return *b ? "True" : "False";
  if (auto* t = std::any_cast<CellType>(&v)) return t->name;
  throw ParseError("a cell of this type has no text form");
}

const Item& Collection::operator[](int index) const {
  if (index < 0 || index >= Length()) throw std::out_of_range("CSV row: cell index out of range");
  return m_Items[static_cast<size_t>(index)];
}

const Item& Collection::operator[](const std::string& key) const {
  if (!m_Header) throw ParseError("CSV row: the header row has no header to look up '" + key + "'");
  // Column 0 stays chosen when no header matches, so a misspelt key raises no error unless the row
  // has no cells.
  int column = 0;
  for (int i = 0; i < m_Header->Length(); ++i)
    if ((*m_Header)[i].Text() == key) {
      column = i;
      break;
    }
  return (*this)[column];
}

std::vector<std::string> Collection::GetHeaders() const {
  std::vector<std::string> names;
  if (!m_Header) return names;
  for (int i = 0; i < m_Header->Length(); ++i) names.push_back((*m_Header)[i].Text());
  return names;
}

const Collection& Content::operator[](int index) const {
  if (index < 0 || index >= Length()) throw std::out_of_range("CSV content: row index out of range");
  return m_Collections[static_cast<size_t>(index)];
}

// A row ends at a line feed outside double quotes, or at the last character; a carriage
// return before the line feed is not part of the row.
std::vector<std::string> Parser::SplitRows(const std::string& text) {
  std::vector<std::string> rows;
  size_t start = 0;
  size_t quotes = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') ++quotes;
    const bool last = i + 1 == text.size();
    // An odd count means the scan is inside quotes, where a line feed belongs to the cell. A
    // doubled quote flips the parity twice and so changes nothing.
    if (quotes % 2 != 0 || (c != '\n' && !last)) continue;
    size_t end = i;
    if (end >= 2 && text[end - 1] == '\r') --end;
    // A last character that is no line feed is part of the row: in "a\nbc" the scan ends at index
    // 3, end becomes 4 and the row is "bc".
    if (c != '\n') ++end;
    rows.push_back(end > start ? text.substr(start, end - start) : std::string());
    start = i + 1;
  }
  return rows;
}

// A separator inside double quotes belongs to the cell; one leading and one trailing
// double quote are dropped and nothing else is unescaped.
std::vector<std::string> Parser::SplitCells(const std::string& row, char separator) {
  std::vector<std::string> cells;
  size_t start = 0;
  size_t quotes = 0;
  for (size_t i = 0; i < row.size(); ++i) {
    const char c = row[i];
    if (c == '"') ++quotes;
    const bool even = quotes % 2 == 0;
    std::string cell;
    // A separator closes the cell before it and opens none by itself, so "a,,b" gives three cells
    // but "a," gives one.
    if (even && c == separator) {
      cell = row.substr(start, i - start);
    } else if (i + 1 == row.size()) {
      cell = row.substr(start);
    } else {
      continue;
    }
    if (!cell.empty() && cell.front() == '"') cell.erase(0, 1);
    if (!cell.empty() && cell.back() == '"') cell.pop_back();
    cells.push_back(std::move(cell));
    start = i + 1;
  }
  return cells;
}

Content Parser::Run(const std::string& text, char separator) {
  Content content;
  const std::vector<std::string> rows = SplitRows(text);
  for (size_t r = 0; r < rows.size(); ++r) {
    const std::vector<std::string> cells = SplitCells(rows[r], separator);
    std::vector<Item> items;
    items.reserve(cells.size());
    // The role depends on position alone. A blank line counts as a row too, so one near the top
    // shifts the roles of those below it.
    const auto kind = r == 0 ? CollectionType::Header
                      : r == 1 ? CollectionType::Type
                      : r == 2 ? CollectionType::Explain
                               : CollectionType::Data;
    for (size_t i = 0; i < cells.size(); ++i) {
      switch (kind) {
        case CollectionType::Header:
        case CollectionType::Explain:
          items.emplace_back(cells[i]);
          break;
        case CollectionType::Type:
          // An unknown type name throws here, before any data row is converted.
          items.emplace_back(CellTypes::Resolve(cells[i]));
          break;
        case CollectionType::Data: {
          // Set by now, since data starts at the fourth row and the type row was stored two rounds
          // earlier.
          const auto& types = *content._typeCollection;
          // A data row may be shorter than the type row but not longer, as an extra cell would
          // have no converter.
          if (static_cast<int>(i) >= types.Length())
            throw std::out_of_range("CSV data row " + std::to_string(r + 1) + " has more cells than the type row");
          const auto type = std::any_cast<CellType>(types[static_cast<int>(i)].Value());
          items.emplace_back(type.convert(cells[i]));
          break;
        }
      }
    }
    // The header row gets no header of its own, so GetHeaders on it is empty and a lookup by name
    // throws. Data rows are copied into the content, and each copy keeps the header alive.
    auto row = std::make_shared<Collection>(std::move(items), r == 0 ? nullptr : content._headerCollection);
    if (kind == CollectionType::Header) content._headerCollection = row;
    else if (kind == CollectionType::Type) content._typeCollection = row;
    else if (kind == CollectionType::Explain) content._explainCollection = row;
    else content.m_Collections.push_back(*row);
  }
  return content;
}

}  // namespace CSV
