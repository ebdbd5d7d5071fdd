#pragma once
// The typed CSV parser: a header row, a type row and an explanation row, then data rows
// whose cells are converted to their column's type while the text is parsed.
// Errors (bad type, bad number, extra cell) are thrown to the caller as CSV::ParseError or
// std::out_of_range; nothing is caught here.
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>
#include "data/CsvCellType.h"

namespace CSV {

// One cell: its value (a text, a number, a boolean, a type in the type row, ...).
class Item {
 public:
  Item() = default;
  explicit Item(std::any value) : m_Object(std::move(value)) {}
  const std::any& Value() const { return m_Object; }
  // Nothing when the value is empty, the value when it is a T; std::bad_any_cast otherwise.
  template <class T>
  std::optional<T> To() const {
    if (!m_Object.has_value()) return std::nullopt;
    return std::any_cast<T>(m_Object);
  }
  // The value as text (numbers in decimal), as the key rule of the row conversion reads it.
  std::string Text() const;

 private:
  std::any m_Object;
};

// One row: its cells in column order and the text's header row.
class Collection {
 public:
  Collection() = default;
  Collection(std::vector<Item> items, std::shared_ptr<const Collection> header)
      : m_Items(std::move(items)), m_Header(std::move(header)) {}
  int Length() const { return static_cast<int>(m_Items.size()); }
  const Item& operator[](int index) const;
  // The cell under the header equal to key (first from the left), else the row's first cell.
  const Item& operator[](const std::string& key) const;
  std::vector<std::string> GetHeaders() const;

 private:
  std::vector<Item> m_Items;
  std::shared_ptr<const Collection> m_Header;
};

// One parsed text: its data rows and its first three rows.
class Content {
 public:
  int Length() const { return static_cast<int>(m_Collections.size()); }
  const Collection& operator[](int index) const;
  const Collection* header() const { return _headerCollection.get(); }
  const Collection* types() const { return _typeCollection.get(); }
  const Collection* explanations() const { return _explainCollection.get(); }

 private:
  friend class Parser;
  std::vector<Collection> m_Collections;
  std::shared_ptr<const Collection> _headerCollection;
  std::shared_ptr<const Collection> _typeCollection;
  std::shared_ptr<const Collection> _explainCollection;
};

class Parser {
 public:
  enum class CollectionType : std::int32_t { Data = 0, Header = 1, Type = 2, Explain = 3 };
  static Content Run(const std::string& text, char separator);
  // The rows of a text and the cells of a row, before conversion.
  static std::vector<std::string> SplitRows(const std::string& text);
  static std::vector<std::string> SplitCells(const std::string& row, char separator);
};

}  // namespace CSV
