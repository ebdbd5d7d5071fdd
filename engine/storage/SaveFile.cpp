/*
 * Maps text keys to typed entries in JSON files, falls back to a last-good copy when a file is
 * missing or damaged, and gathers writes into sets. Reads go through ReadFile, which parses the
 * file afresh, moves a damaged one aside and then tries the copy. Writes go through a Set: Open
 * loads or clears a document in memory, Put changes entries in it, and Commit hands the texts to
 * SaveTransaction. Both sides share damaged_ and fellBack_: reading adds names, Commit and
 * DeleteFile take them out, so what a load found decides how the next save treats the old file.
 */
#include "engine/storage/SaveFile.h"

#include <algorithm>
#include <system_error>

#include "engine/data/JsonText.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/SaveTransaction.h"

namespace engine {
namespace {

using nlohmann::json;

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// The text's JSON object; nothing, and why, when it is not one.
std::optional<json> ParseObject(std::string_view text, std::string& why) {
  std::optional<json> root = JsonText::Parse(text, &why);
  // Text such as [1, 2] parses but is still refused, because callers look up keys in the root and
  // need an object.
  if (root && !root->is_object()) {
    why = "not a JSON object";
    return std::nullopt;
  }
  return root;
}

}  // namespace

// Two dots anywhere in the name are enough for a refusal, so "main..json" fails just as
// "../main.json" does.
std::optional<std::filesystem::path> SaveFile::PathOf(std::string_view file) const {
  // Plain names only, so no save can reach outside the data folder.
  if (!SaveTransaction::IsPlainName(file)) {
    Log::Error("Save file name " + Quoted(file) + " refused: it must be a plain file name");
    return std::nullopt;
  }
  return folder_ / std::string(file);
}

std::optional<SaveFile::Document> SaveFile::ReadFile(std::string_view file, bool* blocked) const {
  if (blocked) *blocked = false;
  std::optional<std::filesystem::path> path = PathOf(file);
  if (!path) return std::nullopt;
  std::error_code ec;
  // Any answer but "not found" means something is there that must not be overwritten blindly.
  const bool present =
      std::filesystem::symlink_status(*path, ec).type() != std::filesystem::file_type::not_found;
  if (present) {
    // Text that reads but does not parse is moved aside, which frees the name for a later save.
    // Only when that move fails, or the file cannot be read at all, is the caller told it is
    // blocked.
    if (std::optional<std::string> text = AtomicFile::Read(*path)) {
      std::string why;
      if (std::optional<json> root = ParseObject(*text, why)) return Document{std::move(*root), false};
      if (AtomicFile::MoveAside(*path, why).empty() && blocked) *blocked = true;
    } else if (blocked) {
      *blocked = true;  // read as lost, but never overwritten
    }
  }
  std::optional<json> lastGood = ReadLastGood(file);
  if (!lastGood) return std::nullopt;
  // emplace reports true only for a name not yet in the set, so repeated loads of a lost file warn
  // once, until a commit or delete clears the name.
  if (fellBack_.emplace(file).second)
    Log::Warning("Save file " + Quoted(path->string()) + " is " +
                 (present ? "damaged or unreadable" : "missing") + "; its last-good copy is read");
  return Document{std::move(*lastGood), true};
}

std::optional<json> SaveFile::ReadLastGood(std::string_view file) const {
  // Joins the path without checking the name, so callers must have had it accepted by PathOf
  // first; LastGoodEntry relies on the ReadFile call that Load makes before it.
  const std::filesystem::path path = SaveTransaction::LastGoodPath(folder_ / std::string(file));
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return std::nullopt;
  std::optional<std::string> text = AtomicFile::Read(path);
  if (!text) return std::nullopt;
  std::string why;
  std::optional<json> root = ParseObject(*text, why);
  if (!root) Log::Warning("Last-good copy " + Quoted(path.string()) + " is damaged too (" + why + ")");
  return root;
}

std::optional<json> SaveFile::LastGoodEntry(std::string_view file, std::string_view key,
                                            const std::string& type) const {
  std::optional<json> root = ReadLastGood(file);
  if (!root) return std::nullopt;
  auto it = root->find(key);
  // The copy's entry must pass the same type check as the main one, so a copy holding "long"
  // cannot stand in for an "int".
  if (it == root->end() || !EntryProblem(*it, type).empty()) return std::nullopt;
  return std::move((*it)["value"]);
}

void SaveFile::MarkDamaged(std::string_view file, const Document& doc, const std::string& reason) const {
  // Read from the last-good copy, the damaged file was moved aside already.
  if (doc.fromLastGood) return;
  KeepAside(file, reason);
}

bool SaveFile::KeepAside(std::string_view file, std::string_view reason) const {
  // The name is noted only after a copy was made, so a failed attempt is tried again on the next
  // call, while a noted file is not copied twice.
  if (damaged_.contains(file)) return true;
  std::optional<std::filesystem::path> path = PathOf(file);
  if (!path) return false;
  std::optional<std::string> text = AtomicFile::Read(*path);
  if (!text || AtomicFile::CopyAside(*path, *text, reason).empty()) return false;
  damaged_.emplace(file);
  return true;
}

std::string SaveFile::EntryProblem(const json& entry, const std::string& type) {
  // The order matters: contains must come before the lookup, since operator[] on a const json
  // object requires the key to exist.
  if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string() ||
      !entry.contains("value"))
    return "the entry has no type or value";
  const std::string& stored = entry["type"].get_ref<const std::string&>();
  if (stored != type) return "it holds a " + Quoted(stored) + ", not a " + Quoted(type);
  return {};
}

std::set<std::string, std::less<>> SaveFile::FailedFields(const Problems& problems) {
  std::set<std::string, std::less<>> names;
  // Only fields the record asked for and did not get are worth looking up in the copy. With
  // UseCount out of range and an unclaimed name "Old", the result is just UseCount.
  for (const RecordFields::Problem& p : problems)
    if (!p.unknown && !p.field.empty()) names.insert(p.field);
  return names;
}

std::set<std::string, std::less<>> SaveFile::Recovered(const std::set<std::string, std::less<>>& asked,
                                                       const Problems& again) {
  std::set<std::string, std::less<>> recovered = asked;
  // Whatever failed again was not recovered: asked for ID and UseCount, with ID failing in the
  // copy too, this leaves UseCount. Erasing a name that was not asked for does nothing.
  for (const RecordFields::Problem& p : again) recovered.erase(p.field);
  return recovered;
}

void SaveFile::LogUnreadable(std::string_view key, const std::string& type, std::string_view file,
                             std::string_view why, bool fromLastGood) {
  Log::Warning("Save key " + Quoted(key) + " in " + Quoted(file) + " could not be read as " +
               Quoted(type) + " (" + std::string(why) + "); " +
               (fromLastGood ? "the last-good copy's value is used" : "the default is used"));
}

void SaveFile::LogProblems(std::string_view key, std::string_view file, const Problems& problems,
                           const std::set<std::string, std::less<>>& recovered) {
  for (const RecordFields::Problem& p : problems) {
    std::string outcome;
    // The tests run in order, and the third matches the wording that Decode in the header appends
    // for list entries, so the two texts must change together. A reason that already says the
    // entry is dropped gets no second outcome.
    if (p.unknown) outcome = "ignored";
    else if (recovered.contains(p.field)) outcome = "taken from the last-good copy";
    else if (p.reason.find("the entry is dropped") != std::string::npos) outcome = "";
    else outcome = "the default is kept";
    Log::Warning("Save key " + Quoted(key) + " in " + Quoted(file) + ": field " + Quoted(p.field) +
                 " " + p.reason + (outcome.empty() ? "" : "; " + outcome));
  }
}

bool SaveFile::KeyExists(std::string_view key, std::string_view file) const {
  // This query reads the file like a load does, so it too can move a damaged file aside and answer
  // from the last-good copy.
  std::optional<Document> doc = ReadFile(file);
  return doc && doc->root.contains(key);
}

bool SaveFile::FileExists(std::string_view file) const { return ReadFile(file).has_value(); }

bool SaveFile::DeleteFile(std::string_view file) {
  std::optional<std::filesystem::path> path = PathOf(file);
  if (!path) return false;
  bool ok = true;
  // Both paths are tried even if the first fails. Removing a file that is not there sets no error,
  // so deleting a missing save succeeds.
  for (const auto& p : {*path, SaveTransaction::LastGoodPath(*path)}) {
    std::error_code ec;
    std::filesystem::remove(p, ec);
    if (ec) {
      Log::Error("Could not delete save file " + Quoted(p.string()) + ": " + ec.message());
      ok = false;
    }
  }
  // A later file of the same name starts fresh; a leftover note would keep its first replaced
  // version from becoming the last-good copy.
  damaged_.erase(std::string(file));
  fellBack_.erase(std::string(file));
  return ok;
}

void SaveFile::Recover(std::span<const std::string_view> files) const {
  std::error_code ec;
  // Without a data folder there is nothing to finish or sweep.
  if (!std::filesystem::is_directory(folder_, ec)) return;
  std::vector<std::string> names;
  for (std::string_view file : files)
    if (SaveTransaction::IsPlainName(file)) names.emplace_back(file);
  SaveTransaction::Recover(folder_, names);
}

// Writing.

SaveFile::Set::File* SaveFile::Set::Open(std::string_view file, bool replace) {
  // One document per name lets several saves to a file build on each other. Replace on a file
  // already open empties it, so it must come before the saves meant to stay.
  auto it = std::find_if(files_.begin(), files_.end(), [&](const File& f) { return f.name == file; });
  if (it != files_.end()) {
    if (replace) it->root = json::object();
    return &*it;
  }
  std::optional<std::filesystem::path> path = owner_->PathOf(file);
  if (!path) return nullptr;
  json root = json::object();
  if (!replace) {
    bool blocked = false;
    std::optional<Document> doc = owner_->ReadFile(file, &blocked);
    if (blocked) {
      Log::Error("Save of " + Quoted(path->string()) + " not written: it exists but could not be read");
      return nullptr;
    }
    // The document may come from the last-good copy, so a save after the main file was lost still
    // carries over the copy's other keys.
    if (doc) root = std::move(doc->root);
  }
  files_.push_back({std::string(file), std::move(root)});
  // The pointer is good only until the next file is added, as the vector may then move its
  // elements.
  return &files_.back();
}

SaveFile::Set& SaveFile::Set::Replace(std::string_view file) {
  if (!Open(file, /*replace=*/true)) failed_ = true;
  return *this;
}

void SaveFile::Set::Put(std::string_view key, const std::string& type, json value,
                        std::string_view file) {
  File* target = Open(file, /*replace=*/false);
  if (!target) {
    failed_ = true;
    return;
  }
  // nlohmann turns a list of pairs that each start with a string into an object, giving {"type":
  // ..., "value": ...}. An entry already under the key is replaced whole.
  target->root[std::string(key)] = {{"type", type}, {"value", std::move(value)}};
}

bool SaveFile::Set::Commit() {
  // One refused value or name fails the whole set, so nothing is written, not even the files that
  // were fine.
  if (failed_) return false;
  SaveTransaction transaction(owner_->folder_);
  for (const File& file : files_) {
    // Texts that are not valid UTF-8 are written with replacement characters rather than throwing.
    std::string text = file.root.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    // Discard leaves the existing last-good copy as it is, so a file noted as damaged does not
    // push out the sound version before it.
    const auto previous = owner_->damaged_.contains(file.name) ? SaveTransaction::Previous::Discard
                                                               : SaveTransaction::Previous::KeepAsLastGood;
    transaction.Stage(file.name, std::move(text), previous);
  }
  if (!transaction.Commit()) return false;
  // The notes go only after the new files are in place; after a failed commit they stay, and a
  // retry still treats the old file as damaged.
  for (const File& file : files_) {
    owner_->damaged_.erase(file.name);
    owner_->fellBack_.erase(file.name);
  }
  return true;
}

}  // namespace engine
