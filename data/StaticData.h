#pragma once
// Base of the records made from typed CSV rows: a record lists its fields under their
// column names, and a row's cells are stored into the fields of the same name.
#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include "data/CsvCellType.h"

namespace CSV {
class Collection;
}

class StaticData;

// Visits a record's fields; DataParser uses it to set the field named by a column.
class StaticDataFields {
 public:
  StaticDataFields(std::string_view column, const std::any& value) : column_(column), value_(value) {}

  // Plain fields take a cell of their own type; optional fields (a text that may be none)
  // take a cell of the contained type.
  template <class T>
  StaticDataFields& operator()(std::string_view name, T& field) {
    if (found_ || name != column_) return *this;
    found_ = true;
    if (auto* v = std::any_cast<T>(&value_)) field = *v;
    else Mismatch(name);
    return *this;
  }
  template <class T>
  StaticDataFields& operator()(std::string_view name, std::optional<T>& field) {
    if (found_ || name != column_) return *this;
    found_ = true;
    if (auto* v = std::any_cast<T>(&value_)) field = *v;
    else Mismatch(name);
    return *this;
  }
  bool found() const { return found_; }

 private:
  [[noreturn]] void Mismatch(std::string_view name) const {
    throw CSV::ParseError("the cell for field '" + std::string(name) + "' is of another type");
  }
  std::string_view column_;
  const std::any& value_;
  bool found_ = false;
};

class StaticData {
 public:
  virtual ~StaticData() = default;
  // Lists every public field once: f("key", key)("en", en)...
  virtual void Fields(StaticDataFields&) {}
};
