/*
 * Checks the road from table text to typed rows. CSV::Parser splits the text into a line of names,
 * a line of types, an explanation line and the data rows, and converts each cell by its column's
 * type. DataParser then fills row objects, as a list or as a dictionary keyed by id or position,
 * and StaticDataManager keeps one table per row type. A conversion failure therefore shows up
 * while parsing, before a row object exists.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "LaunchTestSupport.h"
#include "data/CsvParser.h"
#include "data/DataParser.h"
#include "data/StaticDataManager.h"
#include "engine/testing/LogCapture.h"

namespace {

// Fields() ties each header name to a member. The starting values, -1 and none, differ from what
// an empty cell gives, so a field that was left alone can be told from one that was filled.
struct NameRow : StaticData {
  static constexpr const char* kFullName = "test.NameRow";
  std::int32_t id = -1;
  std::optional<std::string> name;
  void Fields(StaticDataFields& f) override { f("id", id)("name", name); }
};

// One member for each column type. u starts at 9 and b at true because empty cells convert to 0
// and false; with those as starting values the test could not see that the conversion ran.
struct TypedRow : StaticData {
  static constexpr const char* kFullName = "test.TypedRow";
  std::int32_t i = -1;
  std::uint32_t u = 9;
  float f = -1;
  double d = -1;
  bool b = true;
  std::int64_t l = -1;
  std::optional<std::string> s;
  void Fields(StaticDataFields& x) override { x("i", i)("u", u)("f", f)("d", d)("b", b)("l", l)("s", s); }
};

// Names, types and the explanation line, which needs no cell per column; data rows are appended
// straight after it.
const char* kHead = "i,u,f,d,b,l,s\nint,uint,float,float64,bool,long,string\nexplain\n";

CSV::Content Parse(const std::string& text) { return CSV::Parser::Run(text, ','); }

}  // namespace

TEST(CsvParserTest, QuotedSeparatorsAndDuplicateIds) {
  engine::testing::LogCapture cap;
  // The line x,y is the explanation and gives no row, which leaves two rows with id 7. The quotes
  // keep the comma inside the first name, and the second row is logged and dropped, so the name
  // stays "a,b".
  auto content = Parse("id,name\nint,string\nx,y\n7,\"a,b\"\n7,c");
  ASSERT_EQ(content.Length(), 2);
  auto table = DataParser::ParseCSVToDict<NameRow>(content);
  ASSERT_EQ(table.size(), 1u);
  auto row = std::dynamic_pointer_cast<NameRow>(table.at(7));
  EXPECT_EQ(row->id, 7);
  EXPECT_EQ(row->name, "a,b");
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "重复的key = 7"));
}

TEST(CsvParserTest, RowsWithoutAnIdHeaderAreKeyedByPosition) {
  // No column is called id, so the keys are 0 and 1 and not 40 and 50; key 1 is the row 50,b.
  auto table = DataParser::ParseCSVToDict<NameRow>(Parse("key,name\nint,string\n-\n40,a\n50,b\n"));
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(std::dynamic_pointer_cast<NameRow>(table.at(1))->name, "b");
}

TEST(CsvParserTest, LineEndingsAndQuotes) {
  auto lf = Parse("a,b\nstring,string\nx\n\"1\n2\",3\n");
  // Only the line ends differ from the text above. The break inside the quotes belongs to the cell
  // and must come through as it is, while the \r before a line end must not stick to the 3.
  auto crlf = Parse("a,b\r\nstring,string\r\nx\r\n\"1\n2\",3\r\n");
  ASSERT_EQ(lf.Length(), 1);
  ASSERT_EQ(crlf.Length(), 1);
  EXPECT_EQ(lf[0][0].Text(), "1\n2");
  EXPECT_EQ(crlf[0][0].Text(), "1\n2");
  EXPECT_EQ(crlf[0][1].Text(), "3");
  // Doubled quotes are not unescaped; a trailing separator adds no cell; a leading one does.
  EXPECT_EQ(CSV::Parser::SplitCells("\"say \"\"hi\"\"\"", ','), std::vector<std::string>{"say \"\"hi\"\""});
  EXPECT_EQ(CSV::Parser::SplitCells("a,b,", ','), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(CSV::Parser::SplitCells(",a", ','), (std::vector<std::string>{"", "a"}));
  // An unclosed quote at the end leaves the rest without a row.
  EXPECT_EQ(CSV::Parser::SplitRows("a\n\"b\nc").size(), 1u);
}

TEST(CsvParserTest, CellsConvertByTheirColumnType) {
  // Row 0 fills every column, with 9000000000 too large for 32 bits. Row 1 has empty cells, the
  // word true for b and a quoted empty text for s. Row 2 has six commas, which end six empty
  // cells.
  auto content = Parse(std::string(kHead) + "-3,4,0.5,2.25,1,9000000000,text\n,,,,true,,\"\"\n,,,,,,\n");
  ASSERT_EQ(content.Length(), 3);
  auto rows = DataParser::ParseCSVToList<TypedRow>(content);
  auto& full = static_cast<TypedRow&>(*rows[0]);
  EXPECT_EQ(full.i, -3);
  EXPECT_EQ(full.u, 4u);
  EXPECT_FLOAT_EQ(full.f, 0.5f);
  EXPECT_DOUBLE_EQ(full.d, 2.25);
  EXPECT_TRUE(full.b);
  EXPECT_EQ(full.l, 9000000000LL);
  EXPECT_EQ(full.s, "text");
  auto& empty = static_cast<TypedRow&>(*rows[1]);
  EXPECT_EQ(empty.i, 0);
  EXPECT_EQ(empty.u, 0u);
  EXPECT_EQ(empty.f, 0.0f);
  EXPECT_EQ(empty.d, 0.0);
  EXPECT_FALSE(empty.b);  // only "1" is true
  EXPECT_EQ(empty.l, 0);
  EXPECT_EQ(empty.s, "");  // the empty text, not none
  // A trailing separator ends the last cell, so no cell is left for s.
  EXPECT_EQ(static_cast<TypedRow&>(*rows[2]).s, std::nullopt);
  for (const char* text : {"0", "yes", "True"})
    EXPECT_FALSE(*Parse("b\nbool\n-\n" + std::string(text))[0][0].To<bool>()) << text;
}

TEST(CsvParserTest, TypeNamesAndFailures) {
  // Type names are matched without regard to case.
  for (const char* name : {"INT", "Int", "int"})
    EXPECT_EQ(Parse(std::string("a\n") + name + "\n-\n5")[0][0].To<std::int32_t>(), 5) << name;
  // Caught by hand because the message is checked too; a 64-bit float column is called float64, as
  // in kHead.
  try {
    Parse("a\ndouble\n-\n1");
    FAIL() << "double must name no type";
  } catch (const CSV::ParseError& e) {
    EXPECT_STREQ(e.what(), "error type:double");
  }
  EXPECT_THROW(Parse("a\nint\n-\n1,2"), std::out_of_range);  // more cells than types
  // This and the next two fail inside Parse, with no field asking for the value: x1 is no number,
  // -1 does not fit an unsigned column, and 99999999999 is above the int limit of 2147483647.
  EXPECT_THROW(Parse("a\nint\n-\nx1"), CSV::ParseError);
  EXPECT_THROW(Parse("a\nuint\n-\n-1"), CSV::ParseError);
  EXPECT_THROW(Parse("a\nint\n-\n99999999999"), CSV::ParseError);
  // A text column cannot fill a number field.
  EXPECT_THROW(DataParser::ParseCSVToList<TypedRow>(Parse("i\nstring\n-\n5")), CSV::ParseError);
}

TEST(CsvParserTest, ShortRowsBlankLinesAndLookups) {
  auto content = Parse("id,name\nint,string\n-\n3\n\n");
  ASSERT_EQ(content.Length(), 2);  // the blank line is a row without cells
  EXPECT_EQ(content[1].Length(), 0);
  // With an id header the key is read from a cell, and the blank row has none.
  EXPECT_THROW(DataParser::ParseCSVToDict<NameRow>(content), std::out_of_range);
  // Without an id header the blank row simply gets its position, 1, as key, and no cell overwrites
  // its fields.
  auto byPosition = DataParser::ParseCSVToDict<TypedRow>(Parse(std::string(kHead) + "1\n\n"));
  EXPECT_EQ(static_cast<TypedRow&>(*byPosition.at(1)).i, -1);  // constructed values kept
  auto single = Parse("id,name\nint,string\n-\n3,x");
  EXPECT_EQ(single[0]["name"].Text(), "x");
  EXPECT_EQ(single[0]["nope"].Text(), "3");  // unknown header: the first cell
  // Lookup by number is strict, unlike lookup by name: the row has cells 0 and 1 only.
  EXPECT_THROW(single[0][2], std::out_of_range);
  EXPECT_THROW(single[1], std::out_of_range);
  EXPECT_EQ(Parse("a\nint\n-").Length(), 0);
  EXPECT_TRUE(DataParser::ParseCSVToDict<NameRow>(Parse("a\nint\n-")).empty());
}

TEST(StaticDataManagerTest, TablesByTypeAndName) {
  launchtest::LaunchTest t;
  StaticDataManager& store = StaticDataManager::Instance();
  EXPECT_FALSE(store.Init());
  engine::testing::LogCapture cap;
  // An absent table is answered in three ways: the count is 0, a row lookup gives null with an
  // info line, and GetDict by name throws.
  EXPECT_EQ(store.getDictCount("never"), 0);
  EXPECT_EQ(store.GetDictData<NameRow>(1), nullptr);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Info, "找不到表：test.NameRow"));
  EXPECT_THROW(store.GetDict("never"), std::out_of_range);
  store.LoadCSV<NameRow>(std::optional<TextResource>(TextResource{"id,name\nint,string\n-\n4,four\n"}));
  // The table is filed under the row type's kFullName.
  EXPECT_EQ(store.getDictCount("test.NameRow"), 1);
  EXPECT_EQ(store.GetDictData<NameRow>(4)->name, "four");
  EXPECT_EQ(store.GetDictData<NameRow>(5), nullptr);
  // A missing key in a loaded table is logged as an error, while a missing table is only an info
  // line.
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "找不到表：test.NameRow中的key：5"));
  // The same row type twice is refused and the first table stays.
  EXPECT_THROW(store.LoadCSV<NameRow>(std::optional<TextResource>(TextResource{"id,name\nint,string\n-\n"})),
               std::invalid_argument);
  EXPECT_EQ(store.getDictCount("test.NameRow"), 1);
  // A path without a resource loads nothing.
  store.LoadCSV<TypedRow>(std::string("missing_table"));
  // Asked by type, an absent table gives null; asked by name, as above, it throws.
  EXPECT_EQ(store.GetDict<TypedRow>(), nullptr);
}
