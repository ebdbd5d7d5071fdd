/*
 * Checks that the JSON parser limits nesting depth, ignores brackets inside strings when it
 * measures that depth, and gives a reason when it refuses a text.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/data/JsonText.h"

namespace engine {
namespace {

// Wraps inner in depth arrays: Nested(2) gives [[1]].
std::string Nested(int depth, std::string_view inner = "1") {
  return std::string(static_cast<size_t>(depth), '[') + std::string(inner) +
         std::string(static_cast<size_t>(depth), ']');
}

TEST(JsonText, NestingUpToTheLimitParsesAndDeeperIsRefused) {
  EXPECT_TRUE(JsonText::Parse(Nested(JsonText::kMaxDepth)).has_value());
  std::string why;
  EXPECT_FALSE(JsonText::Parse(Nested(JsonText::kMaxDepth + 1), &why).has_value());
  // The limit is spelled out in the text, so a change to kMaxDepth has to change this message too.
  EXPECT_EQ(why, "nested deeper than 64 levels");
  // The save that crashed every start: a valid file with one absurdly deep extra key.
  const std::string hostile = R"({"LifetimeData": {"type": "int", "value": 1}, "x": )" + Nested(100000) + "}";
  EXPECT_FALSE(JsonText::Parse(hostile, &why).has_value());
  EXPECT_EQ(why, "nested deeper than 64 levels");
}

TEST(JsonText, BracketsInsideTextsAreNotNesting) {
  const std::string text = R"({"a": "[[[[{{{{\"[[[[", "b": [")" + std::string(100, '[') + R"("]})";
  // The object is level 1 and the array under b level 2. The escaped quote does not end the first
  // string, so the brackets after it are still text.
  EXPECT_EQ(JsonText::Depth(text), 2);
  EXPECT_TRUE(JsonText::Parse(text).has_value());
  // Object, object, array, object make 4; the later array under c only reaches 2.
  EXPECT_EQ(JsonText::Depth(R"({"a": {"b": [{}]}, "c": []})"), 4);
}

TEST(JsonText, TextThatIsNotJsonSaysWhere) {
  std::string why;
  EXPECT_FALSE(JsonText::Parse("{\"a\": ", &why).has_value());
  EXPECT_NE(why.find("not valid JSON"), std::string::npos);
  EXPECT_FALSE(JsonText::Parse("", &why).has_value());
  EXPECT_FALSE(JsonText::Parse("]]]]", &why).has_value());
}

}  // namespace
}  // namespace engine
