#pragma once
// Turns parsed CSV rows into records of a row class by their column names.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>
#include "data/CsvParser.h"
#include "data/StaticData.h"

using StaticDataTable = std::map<std::int32_t, std::shared_ptr<StaticData>>;

class DataParser {
 public:
  // Sets the record's fields from the row; a header naming no field and a cell beyond the
  // last header are skipped. Without headers the row's own are used.
  static void ParseCSVData(StaticData& data, const CSV::Collection& row,
                           const std::vector<std::string>* headers = nullptr);

  // One Record per data row, keyed by the first cell when the first header is "id", by
  // position otherwise; a repeated key is logged and the first record kept.
  template <class Record>
  static StaticDataTable ParseCSVToDict(const CSV::Content& content) {
    static_assert(std::is_base_of_v<StaticData, Record>);
    StaticDataTable table;
    if (content.Length() == 0) return table;
    const std::vector<std::string> headers = content[0].GetHeaders();
    const bool byId = !headers.empty() && headers[0] == "id";
    for (int i = 0; i < content.Length(); ++i) {
      const std::int32_t key = byId ? IdOf(content[i]) : i;
      auto record = std::make_shared<Record>();
      ParseCSVData(*record, content[i], &headers);
      AddUnique(table, key, std::move(record));
    }
    return table;
  }

  template <class Record>
  static std::vector<std::shared_ptr<StaticData>> ParseCSVToList(const CSV::Content& content) {
    static_assert(std::is_base_of_v<StaticData, Record>);
    std::vector<std::shared_ptr<StaticData>> list;
    if (content.Length() == 0) return list;
    const std::vector<std::string> headers = content[0].GetHeaders();
    for (int i = 0; i < content.Length(); ++i) {
      auto record = std::make_shared<Record>();
      ParseCSVData(*record, content[i], &headers);
      list.push_back(std::move(record));
    }
    return list;
  }

 private:
  static std::int32_t IdOf(const CSV::Collection& row);
  static void AddUnique(StaticDataTable& table, std::int32_t key, std::shared_ptr<StaticData> record);
};
