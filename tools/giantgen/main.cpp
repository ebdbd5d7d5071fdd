// giantgen: builds the game's level scenes (giant, track, services) and templates from their descriptions.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "tools/giantgen/DescriptionError.h"
#include "tools/giantgen/LevelDescription.h"
#include "tools/giantgen/LevelGenerator.h"
#include "tools/giantgen/LevelTable.h"
#include "tools/giantgen/VehicleSet.h"

namespace {

const char* kUsage =
    "usage: giantgen [--resources DIR] [--table TABLE.json] [--check] [--quiet] LEVEL.json...\n"
    "\n"
    "Builds each described level (its giant, track, sky and scene services), harness scene or\n"
    "object template and writes it as DIR/Scenes/<scene>.json or DIR/Prefabs/<template>.json,\n"
    "listing the scenes in DIR/Scenes/build.json. Components whose types the game does not\n"
    "have yet are left out and listed; running again once they exist adds them.\n"
    "\n"
    "  --resources DIR   the game's resources folder (default: the one this build was made from)\n"
    "  --table FILE      also write DIR/Korvane/Config/ConfigLevels.csv from the level table FILE\n"
    "                    and add its scenes to DIR/Scenes/build.json\n"
    "  --check           write nothing; exit 1 when a file would change (the committed levels\n"
    "                    are up to date when this passes)\n"
    "  --quiet           print only faults\n"
    "  --help            this text\n";

// Reads in binary so that Put compares exact bytes. A file that cannot be opened gives an empty
// string, which main relies on when there is no build.json yet.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Writes `text` unless the file already holds it; with `check` only reports the difference.
bool Put(const std::filesystem::path& path, const std::string& text, bool check, bool quiet, int& stale) {
  // An unchanged file is left alone and keeps its timestamp. A missing file goes on, and so counts
  // as out of date under `check`.
  if (std::filesystem::exists(path) && ReadFile(path) == text) return true;
  if (check) {
    std::fprintf(stderr, "giantgen: %s is out of date\n", path.string().c_str());
    ++stale;
    // A stale file is no failure here: returning true lets the run go on to the other files, and
    // main turns the count into the exit code.
    return true;
  }
  // The text goes to a neighbouring file first and is then renamed over the target, so a failed
  // write leaves the old target as it was.
  const std::filesystem::path temp = path.string() + ".tmp";
  {
    // The inner block closes the stream before the rename, which Windows needs. The explicit flush
    // brings out write errors that buffering would otherwise hide until the destructor, where they
    // would go unnoticed.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
      std::fprintf(stderr, "giantgen: cannot write %s\n", temp.string().c_str());
      return false;
    }
  }
  // With an error code, a failed rename comes back as a normal false instead of an exception.
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::fprintf(stderr, "giantgen: cannot replace %s: %s\n", path.string().c_str(), ec.message().c_str());
    return false;
  }
  if (!quiet) std::printf("giantgen: wrote %s\n", path.string().c_str());
  return true;
}

// The car and item templates and their materials from a vehicles description.
bool WriteVehicleSet(const std::string& path, const std::filesystem::path& res, bool check, bool quiet, int& stale) {
  engine::ManualClock clock;
  const giantgen::VehicleSet set = giantgen::VehicleSet::Load(path);
  for (const auto& [output, text] : set.files) {
    const std::filesystem::path file = res / output;
    std::filesystem::create_directories(file.parent_path());
    if (!Put(file, text, check, quiet, stale)) return false;
  }
  for (const giantgen::LevelDescription& description : set.templates) {
    // Each template gets a Runtime of its own, destroyed at the end of the pass. The resources
    // path is set again after each one is made and before Generate runs.
    engine::Runtime runtime(clock);
    engine::Application::SetResourcesPath(res.string());
    const giantgen::GeneratedLevel level = giantgen::LevelGenerator::Generate(description);
    if (!quiet) {
      std::printf("giantgen: %s: %s\n", path.c_str(), level.output.c_str());
      for (const std::string& note : level.notes) std::printf("  %s\n", note.c_str());
    }
    // The generated output name carries no extension, unlike the names in set.files, which are
    // used as they stand.
    const std::filesystem::path file = res / (level.output + ".json");
    std::filesystem::create_directories(file.parent_path());
    if (!Put(file, level.text, check, quiet, stale)) return false;
  }
  return true;
}

}  // namespace

// Exits with 0 when all went well, 1 for a fault in a description, a failed write or a stale file
// under --check, and 2 for a wrong command line or resources folder.
int main(int argc, char** argv) {
  std::string resources = GIANTS_RESOURCES_DIR;
  std::string table;
  bool check = false, quiet = false;
  std::vector<std::string> levels;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Captures i by reference, so taking the value also moves the argument loop past it: for
    // "--table t.json a.json", i goes from 1 to 2 and the loop carries on with a.json at 3.
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "giantgen: %s needs a value\n%s", arg.c_str(), kUsage);
        return false;
      }
      into = argv[++i];
      return true;
    };
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--resources") {
      if (!value(resources)) return 2;
    } else if (arg == "--table") {
      if (!value(table)) return 2;
    } else if (arg == "--check") {
      check = true;
    } else if (arg == "--quiet") {
      quiet = true;
    } else if (!arg.empty() && arg[0] == '-') {
      std::fprintf(stderr, "giantgen: unknown option %s\n%s", arg.c_str(), kUsage);
      return 2;
    } else {
      levels.push_back(arg);
    }
  }
  // A table alone is enough, as its CSV and the build list can be written without generating a
  // level.
  if (levels.empty() && table.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::filesystem::path res(resources);
  // Stops a mistyped folder here, before the create_directories calls below could build a new tree
  // under it.
  if (!std::filesystem::is_directory(res / "Scenes")) {
    std::fprintf(stderr, "giantgen: %s is no resources folder (it has no Scenes folder)\n", resources.c_str());
    return 2;
  }

  engine::Log::SetEcho(false);
  engine::ManualClock clock;
  // Shared by all Put calls; it rises only under --check.
  int stale = 0;
  std::vector<std::string> generated;
  try {
    for (const std::string& path : levels) {
      if (giantgen::VehicleSet::Is(path)) {
        // A failed write ends the run at once, and files written before it stay.
        if (!WriteVehicleSet(path, res, check, quiet, stale)) return 1;
        continue;
      }
      // A fresh runtime per level, so nothing of one level leaks into the next.
      engine::Runtime runtime(clock);
      engine::Application::SetResourcesPath(resources);
      const giantgen::LevelDescription description = giantgen::LevelDescription::Load(path);
      const giantgen::GeneratedLevel level = giantgen::LevelGenerator::Generate(description);
      if (!quiet) {
        std::printf("giantgen: %s: %s", path.c_str(), level.output.c_str());
        if (level.blocks > 0) std::printf(", %d blocks", level.blocks);
        std::printf("\n");
        for (const std::string& note : level.notes) std::printf("  %s\n", note.c_str());
      }
      const std::filesystem::path file = res / (level.output + ".json");
      std::filesystem::create_directories(file.parent_path());
      if (!Put(file, level.text, check, quiet, stale)) return 1;
      // rfind from position 0 tests for a prefix only. Templates do not lie under Scenes/, so they
      // stay out of the build list.
      if (level.output.rfind("Scenes/", 0) == 0) generated.push_back(level.name);
    }
    // The table's levels first, then any other scene made here (a harness).
    std::vector<std::string> scenes;
    if (!table.empty()) {
      const giantgen::LevelTable t = giantgen::LevelTable::Load(table);
      // Checked after the levels above were written, so a scene first made in this run is found.
      for (const std::string& scene : t.Scenes())
        if (!std::filesystem::exists(res / "Scenes" / (scene + ".json")))
          throw giantgen::DescriptionError(table, "names the level \"" + scene + "\", which has no scene file");
      if (!Put(res / "Korvane" / "Config" / "ConfigLevels.csv", t.CsvText(), check, quiet, stale)) return 1;
      scenes = t.Scenes();
    }
    // A level that is both in the table and generated here reaches BuildListWith twice.
    scenes.insert(scenes.end(), generated.begin(), generated.end());
    if (!scenes.empty()) {
      const std::filesystem::path buildList = res / "Scenes" / "build.json";
      if (!Put(buildList, giantgen::BuildListWith(ReadFile(buildList), scenes, buildList.string()), check, quiet,
               stale))
        return 1;
    }
  } catch (const giantgen::DescriptionError& e) {
    std::fprintf(stderr, "giantgen: %s\n", e.what());
    return 1;
  }
  return stale == 0 ? 0 : 1;
}
