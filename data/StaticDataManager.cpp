/*
 * Keeps parsed CSV tables by name behind one shared instance. Load reports a missing resource
 * apart from an empty one, so the header's loaders can stop before AddTable stores anything.
 */
#include "data/StaticDataManager.h"

#include "engine/core/Resources.h"

StaticDataManager& StaticDataManager::Instance() {
  static std::unique_ptr<StaticDataManager> instance = [] {
    // The constructor is private, so std::make_unique could not reach it.
    std::unique_ptr<StaticDataManager> made(new StaticDataManager());
    made->Init();
    return made;
  }();
  return *instance;
}

bool StaticDataManager::Init() {
  if (inited) return false;
  _dictStaticData.clear();
  tablePath.clear();
  inited = true;
  return true;
}

CSV::Content StaticDataManager::LoadCSV(const TextResource& resource) const {
  return CSV::Parser::Run(resource.text, ',');
}

CSV::Content StaticDataManager::LoadCSV(const std::string& path) const {
  std::optional<CSV::Content> content = Load(path);
  // Here a missing resource and an empty one look the same to the caller.
  return content ? std::move(*content) : CSV::Content();
}

std::optional<CSV::Content> StaticDataManager::Load(const std::string& path) const {
  std::optional<std::string> text = engine::Resources::LoadText(path);
  if (!text) {
    engine::Log::Error("StaticDataManager: no text resource '" + path + "'; nothing loaded");
    return std::nullopt;
  }
  return CSV::Parser::Run(*text, ',');
}

const StaticDataTable& StaticDataManager::GetDict(const std::string& tableName) const {
  auto it = _dictStaticData.find(tableName);
  if (it == _dictStaticData.end()) throw std::out_of_range("no static-data table '" + tableName + "'");
  // Map entries stay in place, so this reference survives later AddTable calls.
  return it->second;
}

// Zero can mean an unknown table or one without rows.
int StaticDataManager::getDictCount(const std::string& tableName) const {
  auto it = _dictStaticData.find(tableName);
  return it == _dictStaticData.end() ? 0 : static_cast<int>(it->second.size());
}

void StaticDataManager::AddTable(const std::string& name, StaticDataTable table) {
  // Checked first because emplace would silently keep the old table.
  if (_dictStaticData.count(name))
    throw std::invalid_argument("duplicate key: static-data table '" + name + "' is already loaded");
  _dictStaticData.emplace(name, std::move(table));
}
