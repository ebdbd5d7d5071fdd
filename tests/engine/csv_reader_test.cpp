/*
 * CSV text is parsed into a grid in which short rows are padded, and cells are read by column and
 * row. The tests run tables of cases and capture the log next to the values, because bad input is
 * reported there and not thrown. Valid text must log nothing, malformed rows are dropped with a
 * warning, and unreadable numbers or cells give zero or empty text. SCOPED_TRACE names the case in
 * any failure.
 */
#include <gtest/gtest.h>

#include "engine/data/CsvReader.h"
#include "engine/testing/LogCapture.h"
#include "storage_temp_folder.h"

namespace engine {
namespace {

using testing::LogCapture;
using Rows = std::vector<std::vector<std::string>>;

// GetCell takes the column first and the row second. The loops stay inside the sheet, so this
// helper adds no warnings of its own.
Rows AllCells(const CsvReader& csv) {
  Rows rows;
  for (int r = 0; r < csv.RowCount(); ++r) {
    rows.emplace_back();
    for (int c = 0; c < csv.ColumnCount(); ++c) rows.back().push_back(csv.GetCell(c, r));
  }
  return rows;
}

struct ParseCase {
  const char* what;
  std::string text;
  Rows rows;  // padded to the column count
};

TEST(CsvReader, ParsesTheDialect) {
  // A quote is special only at the start of a cell, so 5" wheel keeps its mark. LF, CRLF and a
  // lone CR all end a row, but inside quotes they stay as written. A blank line gives no row,
  // whereas a line holding just "" gives a row with one empty cell.
  const ParseCase cases[] = {
      {"plain LF", "ID,Path\n1,Cars/Red\n", {{"ID", "Path"}, {"1", "Cars/Red"}}},
      {"no final line break", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}},
      {"CRLF", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
      {"CR only", "a,b\r1,2\r", {{"a", "b"}, {"1", "2"}}},
      {"byte-order mark", "\xEF\xBB\xBFkey,en\nhi,Hello\n", {{"key", "en"}, {"hi", "Hello"}}},
      {"quoted comma", "\"a,b\",c\n", {{"a,b", "c"}}},
      {"doubled quotes", "\"say \"\"hi\"\"\",x\n", {{"say \"hi\"", "x"}}},
      {"LF inside quotes", "\"two\nlines\",x\ny,z\n", {{"two\nlines", "x"}, {"y", "z"}}},
      {"CRLF inside quotes kept", "\"two\r\nlines\",x\r\n", {{"two\r\nlines", "x"}}},
      {"quote inside a plain cell", "5\" wheel,x\n", {{"5\" wheel", "x"}}},
      {"empty cells", ",a,,\n", {{"", "a", "", ""}}},
      {"quoted empty cell is a row", "\"\"\nx\n", {{""}, {"x"}}},
      {"blank lines skipped", "a\n\n\r\nb\n\n", {{"a"}, {"b"}}},
      {"ragged rows", "a,b,c\n1\n2,3\n", {{"a", "b", "c"}, {"1", "", ""}, {"2", "3", ""}}},
      {"spaces kept", " a , b \n", {{" a ", " b "}}},
      {"UTF-8 text", "名字,Ünïcode\n", {{"名字", "Ünïcode"}}},
      {"empty text", "", {}},
      {"only a mark", "\xEF\xBB\xBF", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture cap;
    CsvReader csv(c.text, "test.csv");
    EXPECT_EQ(AllCells(csv), c.rows);
    EXPECT_EQ(csv.RowCount(), static_cast<int>(c.rows.size()));
    // The first expected row is enough for the width because all rows are padded alike. The check
    // for empty comes first, since rows[0] must not be read when there are none.
    EXPECT_EQ(csv.ColumnCount(), c.rows.empty() ? 0 : static_cast<int>(c.rows[0].size()));
    EXPECT_TRUE(cap.Entries().empty());
  }
}

TEST(CsvReader, MalformedRowsAreLoggedWithTheirLineAndSkipped) {
  struct Case {
    const char* what;
    std::string text;
    Rows rows;
    const char* log;
  };
  const Case cases[] = {
      {"unterminated quote keeps the rows after it",
       "h1,h2\n1,\"open\n2,two\n3,three\n", {{"h1", "h2"}, {"2", "two"}, {"3", "three"}},
       "the row at line 2 has an unterminated quote"},
      {"text after a closing quote",
       "h\r\n\"ok\"\r\n\"bad\"x,y\r\nlast\r\n", {{"h"}, {"ok"}, {"last"}},
       "the row at line 3 has text after a closing quote"},
      {"line counted past quoted line breaks",
       "\"a\nb\",1\n\"c\"d\n2,e\n", {{"a\nb", "1"}, {"2", "e"}},
       "the row at line 3 has text after a closing quote"},
      {"unterminated quote on the last row", "a\n\"", {{"a"}},
       "the row at line 2 has an unterminated quote"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture cap;
    CsvReader csv(c.text, "Korvane/Config/ConfigLevels.csv");
    EXPECT_EQ(AllCells(csv), c.rows);
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "CSV 'Korvane/Config/ConfigLevels.csv'"));
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, c.log)) << ::testing::PrintToString(cap.Texts());
  }
}

TEST(CsvReader, NumbersParseLocaleIndependently) {
  struct Case {
    const char* cell;
    std::int32_t asInt;  // 0 with a log line when it is not an int32
    bool intLogged;
    float asFloat;
    bool floatLogged;
  };
  // 2147483648 is one above the int32 maximum, so it fails as an integer but reads as a float.
  // 1e40 is beyond the float range and gives 0 with a warning. Spaces around a number are ignored,
  // and a decimal comma is refused.
  const Case cases[] = {
      {"42", 42, false, 42.0f, false},
      {"-7", -7, false, -7.0f, false},
      {"+5", 5, false, 5.0f, false},
      {" 12 ", 12, false, 12.0f, false},
      {"2147483647", 2147483647, false, 2147483647.0f, false},
      {"2147483648", 0, true, 2147483648.0f, false},
      {"1.5", 0, true, 1.5f, false},
      {"-0.25", 0, true, -0.25f, false},
      {".5", 0, true, 0.5f, false},
      {"1e3", 0, true, 1000.0f, false},
      {"1,5", 0, true, 0.0f, true},
      {"0x1A", 0, true, 0.0f, true},
      {"abc", 0, true, 0.0f, true},
      {"", 0, true, 0.0f, true},
      {"+-1", 0, true, 0.0f, true},
      {"nan", 0, true, 0.0f, true},
      {"inf", 0, true, 0.0f, true},
      {"1e40", 0, true, 0.0f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    // The quotes keep 1,5 together as one cell, and they make the empty text count as a row;
    // without them that line would be skipped.
    CsvReader csv(std::string("\"") + c.cell + "\"", "n.csv");
    ASSERT_EQ(csv.RowCount(), 1);
    LogCapture cap;
    EXPECT_EQ(csv.GetInt(0, 0), c.asInt);
    EXPECT_EQ(cap.Contains(LogLevel::Warning, "is not an integer"), c.intLogged);
    // The integer warning is dropped so that the next check sees only what GetFloat logs.
    cap.Clear();
    EXPECT_EQ(csv.GetFloat(0, 0), c.asFloat);
    EXPECT_EQ(cap.Contains(LogLevel::Warning, "is not a number"), c.floatLogged);
  }
}

TEST(CsvReader, CellsOutsideTheSheetReadEmptyAndAreLogged) {
  CsvReader csv("a,b\n1\n", "t.csv");
  LogCapture cap;
  EXPECT_EQ(csv.GetCell(1, 1), "");  // short row: an empty cell, not an error
  EXPECT_TRUE(cap.Entries().empty());
  // Columns and rows count from 0, so index 2 is just past the end in both directions.
  EXPECT_EQ(csv.GetCell(2, 0), "");
  EXPECT_EQ(csv.GetCell(0, 2), "");
  EXPECT_EQ(csv.GetCell(-1, 0), "");
  EXPECT_EQ(csv.GetInt(0, -1), 0);
  EXPECT_EQ(csv.GetFloat(5, 5), 0.0f);
  // Each of the five outside reads logs exactly one warning; GetInt and GetFloat do not add a
  // second one about the number.
  EXPECT_EQ(cap.Count(LogLevel::Warning), 5);
  EXPECT_TRUE(cap.Contains("outside the sheet of 2 columns and 2 rows"));
}

TEST(CsvReader, ReadsFilesAndLogsMissingOnes) {
  testing::TempFolder dir;
  dir.WriteText("levels.csv", "L,A,B\r\nL0,SceneA,SceneB\r\nL1,SceneC,SceneD\r\n");
  CsvReader csv = CsvReader::FromFile(dir.Path() / "levels.csv");
  EXPECT_EQ(csv.RowCount(), 3);
  EXPECT_EQ(csv.ColumnCount(), 3);
  // The header line is row 0, so row 2 is the L1 line and column 2 is its last cell.
  EXPECT_EQ(csv.GetCell(2, 2), "SceneD");

  LogCapture cap;
  // A missing file gives an empty reader and an error in the log, so callers can go on with zero
  // rows.
  CsvReader missing = CsvReader::FromFile(dir.Path() / "none.csv");
  EXPECT_EQ(missing.RowCount(), 0);
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "none.csv"));
}

}  // namespace
}  // namespace engine
