// SavepointIndex: ordering, validity, text form and parsing.

#include <gtest/gtest.h>

#include "core/flow/SavepointManager.h"
#include "engine/testing/LogCapture.h"

namespace {

using Index = Korvane::SavepointManager::SavepointIndex;

// Subscene is compared first and the savepoint breaks ties, so (2, 5) comes before (3, 0).
// CompareTo is pinned to exactly -1, 0 or 1, not just a sign.
TEST(SpineSavepointIndex, OrdersBySubsceneThenSavepoint) {
  EXPECT_LT(Index(2, 5), Index(3, 0));
  EXPECT_LT(Index(3, 0), Index(3, 1));
  EXPECT_GT(Index::End, Index(998, 12345));
  EXPECT_EQ(Index(3, 1).CompareTo(Index(3, 1)), 0);
  EXPECT_EQ(Index(3, 1).CompareTo(Index(3, 0)), 1);
  EXPECT_EQ(Index(2, 9).CompareTo(Index(3, 0)), -1);
  EXPECT_TRUE(Index::IsGreater(Index(1, 0), Index(0, 7)));
  EXPECT_TRUE(Index::IsLesser(Index(0, 7), Index(1, 0)));
  EXPECT_TRUE(Index::IsEqual(Index::Start, Index(0, 0)));
  EXPECT_NE(Index(1, 2), Index(2, 1));
  EXPECT_NE(Index(1, 2).GetHashCode(), Index(2, 1).GetHashCode());
}

// Of the values tried here, -1 is the one that marks a field as unset. -2 passes, so a check for
// negative numbers would be wrong.
TEST(SpineSavepointIndex, EitherFieldAtMinusOneIsInvalid) {
  EXPECT_FALSE(Index(5, -1).IsValid());
  EXPECT_FALSE(Index(-1, 5).IsValid());
  EXPECT_FALSE(Index::Unknown.IsValid());
  EXPECT_TRUE(Index(-2, 0).IsValid());
}

TEST(SpineSavepointIndex, ParseReadsWhatToStringWrites) {
  // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
  for (Index i : {Index(0, 0), Index(3, 1), Index(-1, -1), Index(999, 0), Index(-2147483647 - 1, 2147483647)}) {
    auto parsed = Index::Parse(i.ToString());
    ASSERT_TRUE(parsed) << i.ToString();
    EXPECT_EQ(*parsed, i);
  }
  EXPECT_EQ(Index(3, 1).ToString(), "(3, 1)");
  EXPECT_EQ(Index::Parse("[ 4 ,+7 ]"), Index(4, 7)) << "the outer characters are dropped, blanks allowed";
}

TEST(SpineSavepointIndex, MalformedTextIsAFormatErrorNotACrash) {
  engine::testing::LogCapture cap;
  // The last text has the right shape, but its number overflows a 32-bit int. The empty text and
  // "(" are too short to have two outer characters to drop.
  for (const char* text : {"(3 1)", "(1, 2, 3)", "(a, 1)", "(1, )", "", "(", "(99999999999, 0)"})
    EXPECT_FALSE(Index::Parse(text)) << text;
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "SavepointIndex.Parse"));
}

}  // namespace
