#include "engine/storage/SaveTransaction.h"

#include <unistd.h>

#include <algorithm>
#include <optional>
#include <set>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/JsonText.h"
#include "engine/storage/AtomicFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// Empty when the text is a sound JSON object, else why it is not.
std::string WhyNotSound(std::string_view text) {
  std::string why;
  std::optional<nlohmann::json> doc = JsonText::Parse(text, &why);
  if (!doc) return why;
  if (!doc->is_object()) return "not a JSON object";
  return {};
}

// Anything but "not found" counts, also an entry that cannot be looked at.
bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

void Remove(const fs::path& path) {
  std::error_code ec;
  fs::remove(path, ec);
  if (ec) Log::Warning("Could not remove " + Quoted(path) + ": " + ec.message());
}

// The replaced file becomes the last-good copy: a hard link costs no second write, and
// nothing writes into a file in place, so the two names never see each other's changes.
void KeepLastGood(const fs::path& file, std::string_view contents) {
  const fs::path lastGood = SaveTransaction::LastGoodPath(file);
  const fs::path link = lastGood.parent_path() / ("." + lastGood.filename().string() + ".tmp-link");
  ::unlink(link.c_str());
  if (::link(file.c_str(), link.c_str()) == 0) {
    if (::rename(link.c_str(), lastGood.c_str()) == 0) return;
    ::unlink(link.c_str());
  }
  // Some file systems have no hard links: a copy serves as well.
  if (!AtomicFile::Write(lastGood, contents))
    Log::Warning("No last-good copy of " + Quoted(file) + " was kept");
}

// The names a commit marker lists; nothing when it is damaged.
std::optional<std::vector<std::string>> ReadMarker(const fs::path& marker) {
  std::optional<std::string> text = AtomicFile::Read(marker);
  if (!text) return std::nullopt;
  std::optional<nlohmann::json> doc = JsonText::Parse(*text);
  if (!doc || !doc->is_object() || !doc->contains("files") || !(*doc)["files"].is_array())
    return std::nullopt;
  std::vector<std::string> names;
  for (const auto& name : (*doc)["files"]) {
    if (!name.is_string() || !SaveTransaction::IsPlainName(name.get_ref<const std::string&>()))
      return std::nullopt;
    names.push_back(name.get<std::string>());
  }
  return names;
}

}  // namespace

fs::path SaveTransaction::LastGoodPath(const fs::path& file) {
  return fs::path(file.string() + std::string(kLastGoodSuffix));
}

fs::path SaveTransaction::StagedPath(const fs::path& file) {
  return fs::path(file.string() + std::string(kStagedSuffix));
}

bool SaveTransaction::IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

void SaveTransaction::Stage(std::string name, std::string contents, Previous previous) {
  auto it = std::find_if(files_.begin(), files_.end(), [&](const Staged& f) { return f.name == name; });
  if (it != files_.end()) {
    it->contents = std::move(contents);
    it->previous = previous;
    return;
  }
  files_.push_back({std::move(name), std::move(contents), previous});
}

bool SaveTransaction::WriteAndCheck(const Staged& file) const {
  const fs::path staged = StagedPath(PathOf(file.name));
  if (!AtomicFile::WriteInPlace(staged, file.contents)) return false;
  // Read back from the disk, so a short write or a bad sector is caught before the swap.
  std::optional<std::string> back = AtomicFile::Read(staged);
  std::string why;
  if (!back) why = "it cannot be read back";
  else if (*back != file.contents) why = "it reads back different";
  else why = WhyNotSound(*back);
  if (why.empty()) return true;
  Log::Error("Save of " + Quoted(PathOf(file.name)) + " refused: the staged file is not sound (" +
             why + ")");
  return false;
}

bool SaveTransaction::PrepareReplaced(const Staged& file) const {
  const fs::path path = PathOf(file.name);
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (status.type() == fs::file_type::not_found) return true;
  std::optional<std::string> text;
  if (!ec && status.type() == fs::file_type::regular) text = AtomicFile::Read(path);
  if (!text) {
    Log::Error("Save of " + Quoted(path) + " refused: it exists but could not be read");
    return false;
  }
  if (file.previous == Previous::Discard) return true;
  const std::string why = WhyNotSound(*text);
  if (why.empty()) {
    KeepLastGood(path, *text);
    return true;
  }
  return !AtomicFile::CopyAside(path, *text, why).empty();
}

void SaveTransaction::DropStaged() const {
  for (const Staged& file : files_) {
    const fs::path staged = StagedPath(PathOf(file.name));
    if (Exists(staged)) Remove(staged);
  }
}

bool SaveTransaction::Commit() {
  if (files_.empty()) return true;
  for (const Staged& file : files_) {
    if (!IsPlainName(file.name)) {
      Log::Error("Save file name '" + file.name + "' refused: it must be a plain file name");
      return false;
    }
  }
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) {
    Log::Error("Could not write " + Quoted(folder_) + " (create folder): " + ec.message());
    return false;
  }
  for (const Staged& file : files_) {
    if (!WriteAndCheck(file)) {
      DropStaged();
      return false;
    }
  }
  for (const Staged& file : files_) {
    if (!PrepareReplaced(file)) {
      DropStaged();
      return false;
    }
  }

  const bool several = files_.size() > 1;
  const fs::path marker = PathOf(kCommitMarker);
  if (several) {
    // The staged names must be on disk before the marker that sends a restart to them.
    AtomicFile::SyncFolder(folder_);
    nlohmann::json names = nlohmann::json::array();
    for (const Staged& file : files_) names.push_back(file.name);
    if (!AtomicFile::Write(marker, nlohmann::json{{"files", names}}.dump() + "\n")) {
      DropStaged();
      return false;
    }
  }
  for (const Staged& file : files_) {
    const fs::path path = PathOf(file.name);
    if (::rename(StagedPath(path).c_str(), path.c_str()) != 0) {
      const std::error_code err(errno, std::system_category());
      Log::Error("Could not swap in the new " + Quoted(path) + ": " + err.message() +
                 (several ? "; the next start finishes the set" : ""));
      if (!several) DropStaged();
      return false;
    }
  }
  if (!AtomicFile::SyncFolder(folder_))
    Log::Warning("Could not sync folder " + Quoted(folder_) + " after a save");
  if (several) Remove(marker);
  return true;
}

void SaveTransaction::Recover(const fs::path& folder, std::span<const std::string> names) {
  std::set<std::string, std::less<>> owned(names.begin(), names.end());
  const fs::path marker = folder / std::string(kCommitMarker);
  if (Exists(marker)) {
    std::optional<std::vector<std::string>> set = ReadMarker(marker);
    if (!set) {
      Log::Warning("Save set marker " + Quoted(marker) + " is damaged; its staged files are dropped");
    } else {
      // Staged files were checked before the marker was written; one that no longer parses
      // was damaged on the disk since. While none is swapped in yet, the old set still
      // stands whole and is kept; once the swap has begun, the sound rest is finished.
      bool begun = false;
      std::vector<std::string> unsound;
      for (const std::string& name : *set) {
        owned.insert(name);
        const fs::path staged = StagedPath(folder / name);
        if (!Exists(staged)) {
          begun = true;
          continue;
        }
        std::optional<std::string> text = AtomicFile::Read(staged);
        const std::string why = text ? WhyNotSound(*text) : "it cannot be read";
        if (!why.empty()) {
          Log::Error("Interrupted save of " + Quoted(folder / name) + " not finished: " + why);
          unsound.push_back(name);
        }
      }
      const bool finish = begun || unsound.empty();
      for (const std::string& name : *set) {
        const fs::path path = folder / name;
        const fs::path staged = StagedPath(path);
        const bool sound = std::find(unsound.begin(), unsound.end(), name) == unsound.end();
        if (!finish || !sound || !Exists(staged)) continue;
        if (::rename(staged.c_str(), path.c_str()) != 0) {
          const std::error_code err(errno, std::system_category());
          Log::Error("Could not finish the interrupted save of " + Quoted(path) + ": " + err.message());
          continue;
        }
        Log::Info("Finished the interrupted save of " + Quoted(path));
      }
      if (!finish) Log::Warning("Interrupted save set in " + Quoted(folder) + " dropped; the old files stand");
      AtomicFile::SyncFolder(folder);
    }
    Remove(marker);
  }

  // What a kill left half-written: staged files of an unmarked set and the temporary files
  // of atomic writes, ".NAME.tmp-*" (also those of NAME.new and NAME.last-good).
  owned.insert(std::string(kCommitMarker));
  std::vector<fs::path> stale;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string entryName = entry.path().filename().string();
    for (const std::string& name : owned) {
      const bool staged = entryName == name + std::string(kStagedSuffix);
      const bool temporary = entryName.rfind("." + name + ".", 0) == 0 &&
                             entryName.find(".tmp-", name.size() + 1) != std::string::npos;
      if (staged || temporary) {
        stale.push_back(entry.path());
        break;
      }
    }
  }
  int swept = 0;
  for (const fs::path& path : stale) {
    std::error_code removeError;
    if (fs::remove(path, removeError)) ++swept;
    else Log::Warning("Could not remove " + Quoted(path) + ": " + removeError.message());
  }
  if (swept > 0)
    Log::Info("Removed " + std::to_string(swept) + " unfinished write(s) from " + Quoted(folder));
}

}  // namespace engine
