#include "engine/storage/SaveFile.h"

#include <system_error>

#include "engine/storage/AtomicFile.h"

namespace engine {
namespace {

using nlohmann::json;

bool IsWellFormed(const json& entry) {
  return entry.is_object() && entry.contains("type") && entry["type"].is_string() &&
         entry.contains("value");
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace

std::optional<std::filesystem::path> SaveFile::PathOf(std::string_view file) const {
  // Plain names only, so no save can reach outside the data folder.
  const bool plain = !file.empty() && file != "." && file.find('/') == std::string_view::npos &&
                     file.find('\\') == std::string_view::npos &&
                     file.find("..") == std::string_view::npos &&
                     file.find('\0') == std::string_view::npos;
  if (!plain) {
    Log::Error("Save file name " + Quoted(file) + " refused: it must be a plain file name");
    return std::nullopt;
  }
  return folder_ / std::string(file);
}

std::optional<json> SaveFile::ReadFile(std::string_view file, bool* blocked) const {
  std::optional<std::filesystem::path> path = PathOf(file);
  if (!path) return std::nullopt;
  std::optional<std::string> text = AtomicFile::Read(*path);
  if (!text) {
    std::error_code ec;
    if (blocked) *blocked = std::filesystem::exists(*path, ec) || ec;
    return std::nullopt;
  }
  json root = json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded() || !root.is_object()) {
    const auto aside =
        AtomicFile::MoveAside(*path, root.is_discarded() ? "not valid JSON" : "not a JSON object");
    if (blocked) *blocked = aside.empty();
    return std::nullopt;
  }
  return root;
}

bool SaveFile::SaveEntry(std::string_view key, const std::string& type, json value,
                         std::string_view file) {
  std::optional<std::filesystem::path> path = PathOf(file);
  if (!path) return false;
  bool blocked = false;
  json root = ReadFile(file, &blocked).value_or(json::object());
  if (blocked) {
    Log::Error("Save key " + Quoted(key) + " not written: " + Quoted(path->string()) +
               " exists but could not be read");
    return false;
  }
  root[std::string(key)] = {{"type", type}, {"value", std::move(value)}};
  // Texts that are not valid UTF-8 are written with replacement characters rather than throwing.
  const std::string text = root.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
  return AtomicFile::Write(*path, text);
}

std::optional<json> SaveFile::LoadEntry(std::string_view key, const std::string& type,
                                        std::string_view file) const {
  std::optional<json> root = ReadFile(file);
  if (!root) return std::nullopt;
  auto it = root->find(key);
  if (it == root->end()) return std::nullopt;
  if (!IsWellFormed(*it)) {
    LogUnreadable(key, type, file, "the entry has no type or value");
    return std::nullopt;
  }
  const std::string stored = (*it)["type"].get<std::string>();
  if (stored != type) {
    Log::Warning("Save key " + Quoted(key) + " in " + Quoted(file) + " holds a " + Quoted(stored) +
                 ", not a " + Quoted(type) + "; the default is used");
    return std::nullopt;
  }
  return std::move((*it)["value"]);
}

void SaveFile::LogUnreadable(std::string_view key, const std::string& type, std::string_view file,
                             std::string_view why) {
  Log::Warning("Save key " + Quoted(key) + " in " + Quoted(file) + " could not be read as " +
               Quoted(type) + " (" + std::string(why) + "); the default is used");
}

bool SaveFile::KeyExists(std::string_view key, std::string_view file) const {
  std::optional<json> root = ReadFile(file);
  if (!root) return false;
  auto it = root->find(key);
  return it != root->end() && IsWellFormed(*it);
}

bool SaveFile::FileExists(std::string_view file) const { return ReadFile(file).has_value(); }

bool SaveFile::DeleteFile(std::string_view file) {
  std::optional<std::filesystem::path> path = PathOf(file);
  if (!path) return false;
  std::error_code ec;
  std::filesystem::remove(*path, ec);
  if (ec) {
    Log::Error("Could not delete save file " + Quoted(path->string()) + ": " + ec.message());
    return false;
  }
  return true;
}

}  // namespace engine
