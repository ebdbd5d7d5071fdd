#pragma once
// The store of typed static-data tables by table name and row id, made on first use.
// A row class names its table with a static kFullName ("LanguageSData").
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include "data/CsvParser.h"
#include "data/DataParser.h"
#include "engine/core/Log.h"

// A text resource as loaded (absent when the resource is missing).
struct TextResource {
  std::string text;
};

class StaticDataManager {
 public:
  static StaticDataManager& Instance();
  virtual ~StaticDataManager() = default;
  StaticDataManager(const StaticDataManager&) = delete;
  StaticDataManager& operator=(const StaticDataManager&) = delete;

  // True once; later calls change nothing.
  virtual bool Init();

  // Parse only; the store is not changed. A path naming no resource gives an empty content.
  CSV::Content LoadCSV(const TextResource& resource) const;
  CSV::Content LoadCSV(const std::string& path) const;

  // Parses "CSV/<pathID>" and keeps its rows as Record's table.
  template <class Record>
  void LoadCSV(const std::string& pathID) {
    std::optional<CSV::Content> content = Load("CSV/" + pathID);
    if (!content) return;
    AddTable(Record::kFullName, DataParser::ParseCSVToDict<Record>(*content));
    tablePath[typeid(Record)] = Record::kFullName;
  }
  template <class Record>
  void LoadCSV(const std::optional<TextResource>& resource) {
    if (!resource) return;
    AddTable(Record::kFullName, DataParser::ParseCSVToDict<Record>(LoadCSV(*resource)));
    tablePath[typeid(Record)] = Record::kFullName;
  }
  // Keeps the table under pathID itself, reachable by name only.
  template <class Record>
  void LoadCSVMul(const std::string& pathID) {
    std::optional<CSV::Content> content = Load("CSV/" + pathID);
    if (!content) return;
    AddTable(pathID, DataParser::ParseCSVToDict<Record>(*content));
  }

  // std::out_of_range when no table has that name.
  const StaticDataTable& GetDict(const std::string& tableName) const;
  template <class Record>
  const StaticDataTable* GetDict() const {
    auto it = tablePath.find(typeid(Record));
    return it == tablePath.end() ? nullptr : &GetDict(it->second);
  }
  // The row, or null (logged) when the type has no table or the table no such row.
  template <class Record>
  std::shared_ptr<Record> GetDictData(std::int32_t id) const {
    auto path = tablePath.find(typeid(Record));
    if (path == tablePath.end()) {
      engine::Log::Info(std::string("找不到表：") + Record::kFullName);
      return nullptr;
    }
    const StaticDataTable& table = GetDict(path->second);
    auto row = table.find(id);
    if (row == table.end()) {
      engine::Log::Error("找不到表：" + path->second + "中的key：" + std::to_string(id));
      return nullptr;
    }
    auto typed = std::dynamic_pointer_cast<Record>(row->second);
    if (!typed) throw std::bad_cast();
    return typed;
  }
  int getDictCount(const std::string& tableName) const;

 private:
  StaticDataManager() = default;
  // Nothing (logged) when the path names no text resource.
  std::optional<CSV::Content> Load(const std::string& path) const;
  // A name already in the store is refused (std::invalid_argument); the store is unchanged.
  void AddTable(const std::string& name, StaticDataTable table);

  std::map<std::string, StaticDataTable> _dictStaticData;
  std::map<std::type_index, std::string> tablePath;
  bool inited = false;
};
