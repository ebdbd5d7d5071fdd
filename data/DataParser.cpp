/*
 * Fills records from parsed rows by calling the record's Fields once per cell, with a setter that
 * carries the column name and the value. The table builders also use the key helpers here to turn
 * a first cell into an ID and to insert a record under it.
 */
#include "data/DataParser.h"

#include <charconv>

#include "engine/core/Log.h"

void DataParser::ParseCSVData(StaticData& data, const CSV::Collection& row,
                              const std::vector<std::string>* headers) {
  std::vector<std::string> own;
  if (!headers) {
    own = row.GetHeaders();
    headers = &own;
  }
  for (int i = 0; i < row.Length() && i < static_cast<int>(headers->size()); ++i) {
    StaticDataFields setter((*headers)[static_cast<size_t>(i)], row[i].Value());
    data.Fields(setter);
  }
}

std::int32_t DataParser::IdOf(const CSV::Collection& row) {
  // Going through text lets an int64 or string column hold the ID too, as long as the value fits
  // 32 bits; a string cell "7x" throws.
  const std::string text = row[0].Text();
  std::int32_t id = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty())
    throw CSV::ParseError("format error: row id '" + text + "' is not a 32-bit integer");
  return id;
}

void DataParser::AddUnique(StaticDataTable& table, std::int32_t key, std::shared_ptr<StaticData> record) {
  if (!table.emplace(key, std::move(record)).second)
    engine::Log::Error("重复的key = " + std::to_string(key));
}
