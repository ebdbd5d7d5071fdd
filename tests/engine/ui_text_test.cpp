/*
 * Follows link text from markup to click. Parsing splits a string into visible characters and link
 * ranges; layout turns those characters into boxes; link rectangles and hit tests then rest on the
 * boxes. The expected coordinates depend on the fixture's font metrics and screen centre, so a
 * change there moves every number here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/LogCapture.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "ui_fixture.h"

using namespace engine;

TEST(UiTextTest, RichTextMarkupAndLinks) {
  struct Case {
    const char* markup;
    const char* visible;
    // Each link lists id, text, first visible character and length, counted in characters and not
    // bytes. "Read the " is 9 long, so the first link starts at 9; 9 + 14 + 5 for " and " puts the
    // second at 28.
    std::vector<TextLink> links;
  } cases[] = {
      {"Read the <link=\"privacy\">Privacy Policy</link> and <link=\"user\">Terms</link>.",
       "Read the Privacy Policy and Terms.",
       {{"privacy", "Privacy Policy", 9, 14}, {"user", "Terms", 28, 5}}},
      {"<b>请阅读</b><color=#ff0000><link='user'>《用户协议》</link></color>", "请阅读《用户协议》",
       {{"user", "《用户协议》", 3, 6}}},
      {"a <3 b <foo> </link>c", "a <3 b <foo> c", {}},
      {"<link=x>one<link=y>two</link>", "onetwo", {{"x", "one", 0, 3}, {"y", "two", 3, 3}}},
      {"<link=\"\"></link>", "", {{"", "", 0, 0}}},
  };
  // The later rows pin the lenient cases: unknown tags stay as text, a stray closing tag is
  // dropped, and a second opening tag ends the link before it.
  for (const Case& c : cases) {
    RichText parsed = RichText::Parse(c.markup);
    EXPECT_EQ(EncodeUtf8(parsed.visible), c.visible) << c.markup;
    EXPECT_EQ(parsed.links, c.links) << c.markup;
  }

  engine::testing::LogCapture cap;
  // A link left open runs to the end of the text and is kept, with a warning.
  RichText open = RichText::Parse("see <link=\"privacy\">policy");
  ASSERT_EQ(open.links.size(), 1u);
  EXPECT_EQ(open.links[0].text, "policy");
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "link \"privacy\" has no closing tag"));

  RichText plain = RichText::Parse("<b>x</b>", false);
  EXPECT_EQ(EncodeUtf8(plain.visible), "<b>x</b>");
  EXPECT_TRUE(plain.links.empty());
}

TEST(UiTextTest, ClickOnALinkRaisesItsId) {
  UiFixture ui;
  // 20 units per narrow character and 40 per Chinese one at size 40; 48 per line.
  auto* text = ui.Make<Text>("consent", {0, 0}, {400, 200});
  text->set_fontSize(40);
  text->set_text("Read <link=\"privacy\">policy</link> and <link=\"user\">用户协议</link> now");
  std::vector<std::string> clicked;
  text->onLinkClick.AddListener([&](const std::string& id) { clicked.push_back(id); });

  // Line 1 "Read policy and " (wrapped at the space), line 2 "用户协议 now".
  std::vector<Rect> privacy = text->GetLinkRects(0);
  ASSERT_EQ(privacy.size(), 1u);
  // "Read " takes five narrow characters, so the link starts at -100. Its y is the lower edge, one
  // 48 line below the top at 100.
  EXPECT_FLOAT_EQ(privacy[0].x, -200 + 5 * 20);
  EXPECT_FLOAT_EQ(privacy[0].width, 6 * 20);
  EXPECT_FLOAT_EQ(privacy[0].y, 100 - 48);
  std::vector<Rect> user = text->GetLinkRects(1);
  ASSERT_EQ(user.size(), 1u);
  EXPECT_FLOAT_EQ(user[0].x, -200);
  EXPECT_FLOAT_EQ(user[0].width, 4 * 40);

  // Link rectangles are relative to the text's centre, but taps and hit tests take screen
  // positions.
  Vector2 origin{540, 960};  // the text's centre on screen
  ui.input.Tap(origin + privacy[0].center());
  ui.input.Tap(origin + user[0].center());
  ui.input.Tap(origin + Vector2{-190, 76});  // "Read"
  ui.input.Tap(origin + Vector2{150, -80});  // empty space in the rectangle
  EXPECT_EQ(clicked, (std::vector<std::string>{"privacy", "user"}));
  EXPECT_EQ(text->FindIntersectingLink(origin + user[0].center()), 1);

  // A link wrapped over two lines is hit on both.
  text->set_text("xxxxxxxxxxxxxxxxx <link=\"long\">aaaa bbbbbbbbbbbbbbbbbb</link>");
  std::vector<Rect> parts = text->GetLinkRects(0);
  ASSERT_EQ(parts.size(), 2u);
  for (const Rect& r : parts) EXPECT_EQ(text->FindIntersectingLink(origin + r.center()), 0);
}

TEST(UiTextTest, AlignmentPlacesTheLines) {
  UiFixture ui;
  auto* text = ui.Make<Text>("label", {0, 0}, {400, 200});
  text->set_fontSize(40);
  text->set_text("ab\ncd");
  text->alignment = TextAnchor::MiddleCenter;
  TextLayout layout = text->Layout();
  ASSERT_EQ(layout.lineCount, 2);
  // Two 48 lines centred on 0 put the first line's lower edge at 0 and the second's at -48. "ab"
  // is 40 wide and so starts at -20. The newline holds box 2, which makes box 3 the "c".
  EXPECT_FLOAT_EQ(layout.boxes[0].x, -20);
  EXPECT_FLOAT_EQ(layout.boxes[0].y, 0);
  EXPECT_FLOAT_EQ(layout.boxes[3].y, -48);
  text->alignment = TextAnchor::LowerRight;
  // The earlier layout is a copy, so it has to be asked for again after the alignment changes.
  layout = text->Layout();
  EXPECT_FLOAT_EQ(layout.boxes[4].xMax(), 200);
  EXPECT_FLOAT_EQ(layout.boxes[4].y, -100);
}
