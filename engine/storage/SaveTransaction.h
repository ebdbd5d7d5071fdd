#pragma once
// Replaces a set of JSON files of one folder together: a kill at any point leaves the next
// start with all of them old or all of them new, and each replaced file that was sound is
// kept as its last-good copy.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SaveTransaction {
 public:
  // What becomes of the file that a staged one replaces.
  enum class Previous {
    KeepAsLastGood,  // when it reads and parses; a damaged one is copied aside instead
    Discard,         // the caller found it damaged and has already kept a copy
  };

  // Beside each file: its staged replacement and its last-good copy.
  static constexpr std::string_view kStagedSuffix = ".new";
  static constexpr std::string_view kLastGoodSuffix = ".last-good";
  // Lists the files of a set whose swap has begun; only sets of two or more need it.
  static constexpr std::string_view kCommitMarker = ".save-set.commit";

  explicit SaveTransaction(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // Adds a file (a plain name in the folder) to the set; staging a name again replaces it.
  void Stage(std::string name, std::string contents, Previous previous = Previous::KeepAsLastGood);

  // Writes each file beside its target and syncs it, reads it back and parses it, rotates the
  // last-good copies, swaps the set in and syncs the folder. False (logged) when a step fails:
  // before the swap nothing the set replaces was touched; a swap cut short is finished by
  // the next Recover. A file that exists but cannot be read is never replaced.
  bool Commit();

  // At start, before the files are read: finishes a set whose swap had begun, drops staged
  // files of a set that had not, and removes the temporary files that killed writes of the
  // named files left behind.
  static void Recover(const std::filesystem::path& folder, std::span<const std::string> names);

  static std::filesystem::path LastGoodPath(const std::filesystem::path& file);
  static std::filesystem::path StagedPath(const std::filesystem::path& file);
  // A name without folders, so that nothing staged can reach outside the folder.
  static bool IsPlainName(std::string_view name);

 private:
  struct Staged {
    std::string name;
    std::string contents;
    Previous previous;
  };

  bool WriteAndCheck(const Staged& file) const;
  bool PrepareReplaced(const Staged& file) const;
  void DropStaged() const;
  std::filesystem::path PathOf(std::string_view name) const { return folder_ / std::string(name); }

  std::filesystem::path folder_;
  std::vector<Staged> files_;
};

}  // namespace engine
