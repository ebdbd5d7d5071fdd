// The save transaction: sets that land together, last-good copies, refused stages, the
// recovery at start, and kills at random points of a write.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/SaveTransaction.h"
#include "engine/testing/KillDuringWrite.h"
#include "engine/testing/LogCapture.h"
#include "storage_temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::LogCapture;
using testing::TempFolder;

// Each whole-generation commit stages these three and each Recover call is given them. The kill
// test reads the first entry and compares the other two with it, so the set must not be empty.
const std::vector<std::string> kNames = {"main.es3", "garage.es3", "vehicles.es3"};

// The gen number is what GenerationOf reads back. The JSON library dumps keys in sorted order, so
// the 2000 padding characters come last and a copy cut off anywhere lacks its closing quote or
// brace and does not parse.
std::string Generation(int gen, const std::string& name) {
  return nlohmann::json{{"gen", gen}, {"file", name}, {"pad", std::string(2000, 'x')}}.dump();
}

// Stages all three names in a fresh transaction and passes on the result of Commit, so false means
// that the set was refused.
bool CommitGeneration(const fs::path& folder, int gen) {
  SaveTransaction transaction(folder);
  for (const std::string& name : kNames) transaction.Stage(name, Generation(gen, name));
  return transaction.Commit();
}

// A missing file and one that does not parse both give nullopt, so a comparison with a number
// fails for either instead of throwing.
std::optional<int> GenerationOf(const TempFolder& dir, const std::string& name) {
  if (!fs::exists(dir.Path() / name)) return std::nullopt;
  // With exceptions turned off, text that does not parse becomes a discarded value, which the
  // is_object test below rejects.
  nlohmann::json doc = nlohmann::json::parse(dir.ReadText(name), nullptr, false);
  if (!doc.is_object() || !doc.contains("gen")) return std::nullopt;
  return doc["gen"].get<int>();
}

// Entries other than the files, their last-good copies and kept damaged copies.
std::vector<std::string> Leftovers(const TempFolder& dir) {
  std::vector<std::string> left;
  for (const std::string& entry : dir.Entries()) {
    bool known = false;
    // Searching backwards from position 0 can only match at the start, so the last test is a
    // prefix test. A main.es3.new or a commit marker is therefore a leftover, while
    // main.es3.damaged- with any ending is not.
    for (const std::string& name : kNames)
      known |= entry == name || entry == name + ".last-good" || entry.rfind(name + ".damaged-", 0) == 0;
    if (!known) left.push_back(entry);
  }
  return left;
}

TEST(SaveTransaction, ASetLandsWholeAndTheReplacedFilesBecomeLastGood) {
  TempFolder dir;
  ASSERT_TRUE(CommitGeneration(dir.Path(), 1));
  // The first commit had nothing to replace, so no last-good copies exist yet.
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"garage.es3", "main.es3", "vehicles.es3"}));
  ASSERT_TRUE(CommitGeneration(dir.Path(), 2));
  ASSERT_TRUE(CommitGeneration(dir.Path(), 3));
  for (const std::string& name : kNames) {
    EXPECT_EQ(GenerationOf(dir, name), 3);
    EXPECT_EQ(GenerationOf(dir, name + ".last-good"), 2);  // rotated at each write
  }
  EXPECT_TRUE(Leftovers(dir).empty());

  // Staging a name twice keeps the last contents.
  SaveTransaction again(dir.Path());
  again.Stage("main.es3", Generation(4, "main.es3"));
  again.Stage("main.es3", Generation(5, "main.es3"));
  ASSERT_TRUE(again.Commit());
  EXPECT_EQ(GenerationOf(dir, "main.es3"), 5);
  // This set held only main.es3, so a file that was not staged stays at generation 3.
  EXPECT_EQ(GenerationOf(dir, "garage.es3"), 3);
}

TEST(SaveTransaction, AStageThatIsNotSoundJsonRefusesTheWholeSet) {
  // An object cut off before its value, valid JSON whose root is an array, and 70 balanced
  // brackets nested in each other: being parsable is not enough to be accepted.
  for (const std::string& bad : {std::string("{\"gen\": "), std::string("[1, 2]"),
                                std::string(70, '[') + std::string(70, ']')}) {
    SCOPED_TRACE(bad.substr(0, 12));
    TempFolder dir;
    ASSERT_TRUE(CommitGeneration(dir.Path(), 1));
    LogCapture cap;
    SaveTransaction transaction(dir.Path());
    // The sound file is staged ahead of the bad one, so finding generation 1 in it afterwards
    // shows that nothing lands before the whole set has been checked.
    transaction.Stage("main.es3", Generation(2, "main.es3"));
    transaction.Stage("garage.es3", bad);
    EXPECT_FALSE(transaction.Commit());
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "the staged file is not sound"));
    EXPECT_EQ(GenerationOf(dir, "main.es3"), 1);
    EXPECT_EQ(GenerationOf(dir, "garage.es3"), 1);
    EXPECT_TRUE(Leftovers(dir).empty());
    // A last-good copy here would mean that the old file was rotated before the refusal.
    EXPECT_FALSE(fs::exists(dir.Path() / "main.es3.last-good"));
  }
}

TEST(SaveTransaction, AFileThatCannotBeReplacedLeavesTheWholeSetAsItWas) {
  TempFolder dir;
  ASSERT_TRUE(CommitGeneration(dir.Path(), 1));
  // Something that is no file stands where one file of the set goes.
  fs::remove(dir.Path() / "vehicles.es3");
  // The inner folder keeps the directory from being empty, so neither a rename over it nor a plain
  // remove can clear it away.
  fs::create_directories(dir.Path() / "vehicles.es3" / "inside");
  LogCapture cap;
  EXPECT_FALSE(CommitGeneration(dir.Path(), 2));
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "exists but could not be read"));
  EXPECT_EQ(GenerationOf(dir, "main.es3"), 1);
  EXPECT_EQ(GenerationOf(dir, "garage.es3"), 1);
  EXPECT_TRUE(fs::is_directory(dir.Path() / "vehicles.es3"));
  // A refused set must leave neither its staged files nor its marker, since the marker would make
  // a later Recover try to finish the swap.
  EXPECT_FALSE(fs::exists(dir.Path() / "main.es3.new"));
  EXPECT_FALSE(fs::exists(dir.Path() / SaveTransaction::kCommitMarker));
}

TEST(SaveTransaction, ADamagedFileIsKeptAsideInsteadOfBecomingLastGood) {
  TempFolder dir;
  ASSERT_TRUE(CommitGeneration(dir.Path(), 1));
  ASSERT_TRUE(CommitGeneration(dir.Path(), 2));
  dir.WriteText("main.es3", "{\"gen\": 2, \"pad\": \"xx");  // torn by a disk fault
  ASSERT_TRUE(CommitGeneration(dir.Path(), 3));
  EXPECT_EQ(GenerationOf(dir, "main.es3"), 3);
  // Generation 1 became last-good at the second commit. The third commit finds generation 2 torn,
  // and rotating it as usual would have overwritten the only readable older copy.
  EXPECT_EQ(GenerationOf(dir, "main.es3.last-good"), 1);  // the good copy survives
  std::vector<std::string> damaged;
  for (const std::string& entry : dir.Entries())
    if (entry.rfind("main.es3.damaged-", 0) == 0) damaged.push_back(entry);
  // The ending of the kept copy's name is not fixed, so it is found by its prefix, and exactly one
  // must exist.
  ASSERT_EQ(damaged.size(), 1u);
  EXPECT_EQ(dir.ReadText(damaged[0]), "{\"gen\": 2, \"pad\": \"xx");

  // A caller that found the file damaged itself keeps the last-good copy as it is.
  SaveTransaction transaction(dir.Path());
  transaction.Stage("garage.es3", Generation(4, "garage.es3"), SaveTransaction::Previous::Discard);
  ASSERT_TRUE(transaction.Commit());
  // After the third commit garage.es3 is at 3 and its last-good copy at 2. An ordinary replacement
  // would have moved 3 into the copy; Discard leaves it at 2.
  EXPECT_EQ(GenerationOf(dir, "garage.es3.last-good"), 2);
}

// The three parts share one folder, and each starts from the clean generation 2 that the part
// before it must have left.
TEST(SaveTransaction, RecoverFinishesAStartedSwapAndDropsAnUnmarkedStage) {
  TempFolder dir;
  ASSERT_TRUE(CommitGeneration(dir.Path(), 1));
  const nlohmann::json marker = {{"files", kNames}};
  // Plants a file as a commit leaves it between staging and swapping: the full contents under the
  // final name plus .new.
  auto stage = [&](const std::string& name, int gen) { dir.WriteText(name + ".new", Generation(gen, name)); };

  // Killed after the marker, with main already swapped in: the rest follows.
  dir.WriteText(std::string(SaveTransaction::kCommitMarker), marker.dump());
  // main.es3 gets no .new file. With the marker present, that absence means its swap is already
  // done and must not count as a lost stage.
  dir.WriteText("main.es3", Generation(2, "main.es3"));
  stage("garage.es3", 2);
  stage("vehicles.es3", 2);
  SaveTransaction::Recover(dir.Path(), kNames);
  for (const std::string& name : kNames) EXPECT_EQ(GenerationOf(dir, name), 2) << name;
  EXPECT_TRUE(Leftovers(dir).empty());

  // Killed before the marker: the old set stands.
  stage("main.es3", 3);
  stage("garage.es3", 3);
  // Without a marker the stage may be incomplete, as here where vehicles.es3 is missing, so
  // Recover drops it.
  SaveTransaction::Recover(dir.Path(), kNames);
  for (const std::string& name : kNames) EXPECT_EQ(GenerationOf(dir, name), 2) << name;
  EXPECT_TRUE(Leftovers(dir).empty());

  // Marked, none swapped yet, one staged file damaged since: the old set stands whole.
  dir.WriteText(std::string(SaveTransaction::kCommitMarker), marker.dump());
  stage("main.es3", 4);
  stage("garage.es3", 4);
  dir.WriteText("vehicles.es3.new", "{\"gen\": 4, ");
  LogCapture cap;
  // Swapping in the two good files would mix generations 4 and 2. Recover has to check each staged
  // file before it moves the first one.
  SaveTransaction::Recover(dir.Path(), kNames);
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "not finished"));
  for (const std::string& name : kNames) EXPECT_EQ(GenerationOf(dir, name), 2) << name;
  EXPECT_TRUE(Leftovers(dir).empty());
}

TEST(SaveTransaction, RecoverSweepsTheTemporaryFilesOfKilledWritesOfItsFilesOnly) {
  TempFolder dir;
  ASSERT_TRUE(CommitGeneration(dir.Path(), 1));
  // A temporary name is a dot, the target's name, then .tmp- and an ending. The targets here are
  // files of the set, a last-good copy and a name that itself starts with a dot, hence the two
  // dots.
  for (const char* temp : {".main.es3.tmp-a1b2c3", ".main.es3.last-good.tmp-link", ".garage.es3.tmp-Zz9Yy8",
                           "..save-set.commit.tmp-q1w2e3"})
    dir.WriteText(temp, "{\"half");
  dir.WriteText(".prefs.json.tmp-abcdef", "{}");  // another store's: not ours to remove
  dir.WriteText("user_token", "t");
  SaveTransaction::Recover(dir.Path(), kNames);
  EXPECT_EQ(Leftovers(dir), (std::vector<std::string>{".prefs.json.tmp-abcdef", "user_token"}));
  for (const std::string& name : kNames) EXPECT_EQ(GenerationOf(dir, name), 1);
}

TEST(SaveTransaction, NamesThatAreNotPlainAreRefused) {
  TempFolder dir;
  LogCapture cap;
  SaveTransaction transaction(dir.Path());
  // This name is fine by itself; the empty folder at the end shows that one bad name stops the
  // good file too.
  transaction.Stage("main.es3", "{}");
  transaction.Stage("../escape.es3", "{}");
  EXPECT_FALSE(transaction.Commit());
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "must be a plain file name"));
  EXPECT_TRUE(dir.Entries().empty());
}

TEST(SaveTransaction, AKillAtAnyPointLeavesTheSetAllOldOrAllNew) {
  const int runs = testing::KillDuringWrite::Runs(30);
  for (int run = 0; run < runs; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    TempFolder dir;
    ASSERT_TRUE(CommitGeneration(dir.Path(), 1));
    const fs::path folder = dir.Path();
    const std::optional<int> reported = testing::KillDuringWrite::Run(
        [&folder](const std::function<void(int)>& report) {
          // Generation 1 is already on disk, so the writer begins at 2. It returns only when a
          // commit fails, which the assertion after the run reports as the writer ending by
          // itself.
          for (int gen = 2;; ++gen) {
            if (!CommitGeneration(folder, gen)) return;
            report(gen);
          }
        },
        1 + run % 4, static_cast<std::uint32_t>(run));
    ASSERT_TRUE(reported.has_value()) << "the writer ended by itself";
    // A kill before the first report leaves generation 1 as the last known commit, so a lower
    // value is raised to 1.
    const int committed = std::max(1, *reported);

    SaveTransaction::Recover(dir.Path(), kNames);
    const std::optional<int> landed = GenerationOf(dir, kNames[0]);
    ASSERT_TRUE(landed.has_value());
    // The set that was being written when the kill came may or may not have landed.
    EXPECT_TRUE(*landed == committed || *landed == committed + 1) << *landed << " after " << committed;
    for (const std::string& name : kNames) {
      // With 7 reported, the set may stand at 7, or at 8 if the kill fell between the commit and
      // its report, but all three files must agree.
      EXPECT_EQ(GenerationOf(dir, name), landed) << name;
      // An early kill can come before anything was replaced, so a missing copy is fine, but one
      // that exists must parse and must not be newer than its file.
      if (fs::exists(dir.Path() / (name + ".last-good"))) {
        const std::optional<int> lastGood = GenerationOf(dir, name + ".last-good");
        ASSERT_TRUE(lastGood.has_value()) << name;
        EXPECT_LE(*lastGood, *landed) << name;
      }
    }
    EXPECT_TRUE(Leftovers(dir).empty());
  }
}

}  // namespace
}  // namespace engine
