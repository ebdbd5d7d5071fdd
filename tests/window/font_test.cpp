/*
 * Checks how a font file is chosen from candidate lists and how text is rendered with it. The
 * locator tests pass their own lists, built from a path that does not exist and a Latin font found
 * on the machine, so they control which list gives the answer. The rendering tests use the
 * locator's default choice and skip or stop early where the machine has no suitable font. Log
 * capture confirms that fallbacks and refusals are reported.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/sdl/FontLocator.h"
#include "engine/platform/sdl/TtfFont.h"
#include "engine/testing/LogCapture.h"

using namespace engine;

namespace {

const std::string kMissing = "/nonexistent/font.ttf";

// Returns the first path that exists, so list order is preference; an empty result means none is
// installed.
std::string FirstInstalled(const std::vector<std::string>& paths) {
  for (const auto& p : paths)
    if (std::filesystem::exists(p)) return p;
  return {};
}

// Starts at index 3 and steps by 4 to read just the alpha bytes.
int OpaquePixels(const Texture2D& image) {
  int n = 0;
  for (size_t i = 3; i < image.pixels.size(); i += 4) n += image.pixels[i] > 128;
  return n;
}

}  // namespace

TEST(FontLocatorTest, PrefersCjkThenFallsBackWithAClearLogLine) {
  std::string latin = FirstInstalled(FontLocator::FallbackCandidates());
  if (latin.empty()) GTEST_SKIP() << "no Latin font installed";
  engine::testing::LogCapture log;
  // The absent path leads both lists, so the search must pass over it, exhaust the preferred list
  // and then take the second entry of the fallback list.
  FontChoice fallback = FontLocator::Find({kMissing}, {kMissing, latin});
  EXPECT_EQ(fallback.path, latin);
  EXPECT_FALSE(fallback.cjk);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no Chinese-capable font"));

  FontChoice none = FontLocator::Find({kMissing}, {kMissing});
  EXPECT_TRUE(none.path.empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no font installed"));

  // The same Latin file now counts as cjk: the flag follows the list that supplied the path, not
  // the glyphs in the font.
  FontChoice cjk = FontLocator::Find({kMissing, latin}, {});
  EXPECT_EQ(cjk.path, latin);
  EXPECT_TRUE(cjk.cjk);
}

TEST(TtfFontTest, RendersChineseWithTheSystemFont) {
  FontChoice choice = FontLocator::Find();
  if (!choice.cjk) GTEST_SKIP() << "no CJK font installed (scripts/setup installs fonts-wqy-microhei)";
  auto font = TtfFont::Open(choice.path, 32);
  ASSERT_TRUE(font);
  auto text = font->Render("开始游戏", Color::white());
  ASSERT_TRUE(text);
  // 4 * 32 * 3 / 4 = 96 pixels, three quarters of the nominal size per glyph.
  EXPECT_GT(text->width, 4 * 32 * 3 / 4) << "four full-width glyphs";
  EXPECT_EQ(text->width, static_cast<int>(font->Measure("开始游戏").x));
  EXPECT_GT(OpaquePixels(*text), 100);
  EXPECT_EQ(text->pixels.size(), static_cast<size_t>(text->width * text->height * 4));
  auto empty = font->Render("", Color::white());
  EXPECT_EQ(empty->width, 0);
  EXPECT_GT(font->lineHeight(), 0);
}

TEST(TtfFontTest, BadFilesAndSizesAreRefused) {
  engine::testing::LogCapture log;
  EXPECT_FALSE(TtfFont::Open(kMissing, 20));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot open"));
  std::string any = FontLocator::Find().path;
  // The size check needs a file that opens, so without an installed font the test ends here.
  if (any.empty()) return;
  EXPECT_FALSE(TtfFont::Open(any, 0));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "not positive"));
}
