/*
 * Fixes the text that Format produces for numbered items with optional width and format, in the
 * style of .NET composite formatting. Tables of actual and expected strings cover integers, texts
 * and floating-point values; a last test covers patterns that cannot be parsed or do not suit
 * their argument, which are logged and still return text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Format.h"
#include "engine/testing/LogCapture.h"

using engine::Format;

TEST(Format, ItemsAlignmentAndStandardFormats) {
  struct Case {
    std::string got;
    std::string want;
  };
  // A positive width pads on the left and a negative one on the right. The digit count of D
  // excludes the sign, so -42 with D4 becomes -0042. Doubled braces stand for literal ones.
  const Case cases[] = {
      {Format("{0,6}ms, '{1}'", 1234LL, "Bootloading"), "  1234ms, 'Bootloading'"},
      {Format("{0,6}ms", 42), "    42ms"},
      {Format("{0,6}|", 12345678), "12345678|"},  // pads, never truncates
      {Format("{0,-4}|", 7), "7   |"},
      {Format("{0:D4}{1:D2}{2:D2}", 2024, 3, 7), "20240307"},
      {Format("{0:D4}", -42), "-0042"},
      {Format("{0:d10}", 5), "0000000005"},
      {Format("{1} {0} {1}", "a", "b"), "b a b"},
      {Format("{{{0}}}", 3), "{3}"},
      {Format("{0}", std::numeric_limits<int64_t>::min()), "-9223372036854775808"},
      {Format("{0}", std::numeric_limits<uint64_t>::max()), "18446744073709551615"},
      {Format("{0} {1}", true, false), "True False"},
      {Format("{0,3}|", "\xE4\xB8\xAD"), "  \xE4\xB8\xAD|"},  // width counts characters, not bytes
      {Format("no items"), "no items"},
      {Format("{0:yyyy}|{1:X9}", "text", true), "text|True"},  // texts ignore their format
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Format, FloatingPointTexts) {
  struct Case {
    std::string got;
    std::string want;
  };
  // Without a format the shortest text that reads back as the same value is used, in the
  // argument's own precision: 0.1f gives 0.1. Exponents start at 1E+15 and at 1E-05. A negative
  // value that rounds to zero loses its sign, as -0.001 does with 0.00.
  const Case cases[] = {
      {Format("{0:0.00}MB", 1.5f), "1.50MB"},
      {Format("{0:0.00}MB", -0.25f), "-0.25MB"},
      {Format("{0:0.00}", -0.001), "0.00"},
      {Format("{0:0.0#}", 2.5), "2.5"},
      {Format("{0:0.0#}", 2.567), "2.57"},
      {Format("{0:#.##}", 0.5), ".5"},
      {Format("{0:000}", 7), "007"},
      {Format("{0:F2}", 0.125), "0.13"},  // half away from zero on an exact tie
      {Format("{0:F0}", 2.5), "3"},
      {Format("{0:F2}", 2.675), "2.67"},  // 2.675 is just below the tie in binary
      {Format("{0:F1}", 9.96), "10.0"},
      {Format("{0:F}", 3), "3.00"},
      {Format("{0:N0}", 1234567), "1,234,567"},
      {Format("{0:N2}", -1234.5), "-1,234.50"},
      {Format("{0}", 0.1 + 0.2), "0.30000000000000004"},
      {Format("{0}", 0.1f), "0.1"},
      {Format("{0}", 1e15), "1E+15"},
      {Format("{0}", 1e14), "100000000000000"},
      {Format("{0}", 0.0001), "0.0001"},
      {Format("{0}", 0.00001), "1E-05"},
      {Format("{0}", -2.5), "-2.5"},
      {Format("{0}", std::numeric_limits<double>::quiet_NaN()), "NaN"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Format, MalformedItemsAreLoggedAndKeptAsWritten) {
  struct Case {
    const char* pattern;
    const char* want;
  };
  const Case cases[] = {
      {"{2}", "{2}"},         // no such argument
      {"{x}", "{x}"},
      {"{0,}", "{0,}"},
      {"{0:Q}", "{0:Q}"},
      {"{0,99999}", "{0,99999}"},
      {"a {0", "a {0"},
      {"b } c", "b } c"},
  };
  for (const Case& c : cases) {
    // A fresh capture for each pattern, so that an error logged for an earlier one cannot satisfy
    // the check.
    engine::testing::LogCapture cap;
    EXPECT_EQ(Format(c.pattern, 1), c.want) << c.pattern;
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "Format:")) << c.pattern;
  }
  engine::testing::LogCapture cap;
  // The item itself is well formed, so the value is still printed instead of the braces being
  // kept.
  EXPECT_EQ(Format("{0:D2}", 1.5), "1.5");  // integer format on a float: logged, plain text
  EXPECT_TRUE(cap.Contains("does not suit"));
}
