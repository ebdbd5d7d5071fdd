/*
 * Draws UI and a culling scene in a real window, reads the pixels back, and pushes SDL events to
 * check clicks and touches. The UI fixture puts a scaled canvas on top of the plain window
 * fixture. Picture tests hang elements under it with Make, call Shoot, and judge the result by
 * colour counts or by At and Near at single points. The input tests queue SDL events, let the
 * platform poll them and run a frame before looking at the result. Positions and sizes are in
 * reference units, so pixel numbers come out at half of them until a test resizes the window.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "WindowFixture.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/platform/sdl/FontLocator.h"
#include "engine/platform/sdl/PngFile.h"
#include "engine/platform/sdl/TtfFont.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// A canvas scaled against a 1080 x 1920 reference: half size in the 540 x 960 window.
class UiWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Without a platform there is nothing to draw into and canvas_ stays null. Make must not be
    // called then, as it dereferences canvas_.
    if (!platform_) return;
    GameObject* root = CreateUIObject("Canvas");
    canvas_ = root->AddComponent<Canvas>();
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->set_uiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->set_referenceResolution({1080, 1920});
  }

  // Hangs a new object under the canvas, sets its rectangle in reference units and adds the T
  // last, when the rectangle is in place. A 300 x 300 element covers 150 x 150 pixels at half
  // scale.
  template <class T>
  T* Make(const char* name, Vector2 at, Vector2 size) {
    GameObject* object = CreateUIObject(name, &canvas_->transform());
    auto* rt = object->GetComponent<RectTransform>();
    rt->set_sizeDelta(size);
    rt->set_anchoredPosition(at);
    return object->AddComponent<T>();
  }

  // The pixel at a screen point (origin bottom left) of a picture read from the top.
  static Color32 At(const std::vector<std::uint8_t>& picture, int width, int height, float x, float y) {
    // Turns y over, as row 0 is the top one: at height 960, y = 0 reads row 959 and y = 959 reads
    // row 0. Nothing clamps the point, so it must lie inside the picture.
    int px = static_cast<int>(x), row = height - 1 - static_cast<int>(y);
    size_t i = (static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(px)) * 4;
    // Alpha is reported as 255 whatever the picture holds.
    return {picture[i], picture[i + 1], picture[i + 2], 255};
  }

  // Set by SetUp; Make uses its transform as the parent of each element.
  Canvas* canvas_ = nullptr;
};

// Compares bytes per channel and ignores alpha. With the default tolerance a red of 247 still
// matches 255, while 246 does not.
bool Near(Color32 a, Color b, int tolerance = 8) {
  Color32 c = Color32::FromColor(b);
  return std::abs(a.r - c.r) <= tolerance && std::abs(a.g - c.g) <= tolerance &&
         std::abs(a.b - c.b) <= tolerance;
}

}  // namespace

TEST_F(UiWindowTest, CanvasWithImageFilledImageAndChineseTextIsDrawnOverTheView) {
  FontChoice font = FontLocator::Find();
  if (!font.cjk) GTEST_SKIP() << "no CJK font installed (scripts/setup installs fonts-wqy-microhei)";
  GameObject* camera = GameObject::Create("Main Camera");
  camera->transform().set_position({0, 0, -10});
  camera->AddComponent<Camera>();
  Make<Image>("red", {-300, 600}, {300, 300})->set_color(Color::red());
  auto* ring = Make<Image>("ring", {300, 600}, {300, 300});
  ring->set_color(Color::blue());
  ring->type = Image::Type::Filled;
  ring->fillMethod = Image::FillMethod::Radial360;
  ring->fillOrigin = Image::Top360;
  // A partial fill leaves both covered and open areas in the rectangle, so the sampling below
  // meets blue as well as sky.
  ring->set_fillAmount(0.3f);
  auto* label = Make<Text>("label", {0, -300}, {800, 200});
  label->set_text("开始游戏");
  label->set_fontSize(80);
  label->alignment = TextAnchor::MiddleCenter;
  label->set_color(Color::green());

  std::vector<std::uint8_t> picture = Shoot();
  Color sky = RenderSettings::Get().skyColor;
  EXPECT_GT(CountNear(picture, sky), 540 * 960 / 2) << "the view is still under the UI";
  EXPECT_NEAR(CountNear(picture, Color::red()), 150 * 150, 400) << "150 x 150 pixels at half scale";

  // The filled image covers exactly what FillCovers says, away from the fill's edges.
  Rect r = ring->rectTransform().worldRect();
  // Counts the points really compared, so the test cannot pass by skipping nearly all of them. The
  // grid has 21 steps each way, 441 points, of which more than 300 must remain.
  int checked = 0;
  for (float u = 0.03f; u < 1; u += 0.047f)
    for (float v = 0.03f; v < 1; v += 0.047f) {
      bool covers = ring->FillCovers({u, v});
      // A point counts only if its four neighbours 0.02 away agree with it. On an edge of 150
      // pixels that is 3 pixels, which keeps blended edge pixels out.
      const float e = 0.02f;
      if (ring->FillCovers({u + e, v}) != covers || ring->FillCovers({u - e, v}) != covers ||
          ring->FillCovers({u, v + e}) != covers || ring->FillCovers({u, v - e}) != covers)
        continue;
      // u and v are fractions of the rectangle, so u = 0.5 reads 75 pixels right of its left edge.
      Color32 p = At(picture, 540, 960, r.x + u * r.width, r.y + v * r.height);
      EXPECT_TRUE(Near(p, covers ? Color::blue() : sky)) << "at " << u << ", " << v;
      ++checked;
    }
  EXPECT_GT(checked, 300);

  // Four glyphs in green around the label's centre, nowhere else.
  int green = 0, outside = 0;
  for (int y = 0; y < 960; ++y)
    for (int x = 0; x < 540; ++x) {
      Color32 p = At(picture, 540, 960, static_cast<float>(x), static_cast<float>(y));
      // Wide thresholds, so that glyph pixels that are not quite pure green count too.
      if (p.g > 150 && p.r < 100 && p.b < 100) {
        ++green;
        // The label's centre is at x = 540 / 2 = 270 and y = 960 / 2 - 300 / 2 = 330. Its font
        // size of 80 becomes 40 pixels, so four square glyphs take about 160 pixels, inside the
        // 100 allowed to either side.
        if (std::abs(x - 270) > 100 || std::abs(y - 330) > 40) ++outside;
      }
    }
  EXPECT_GT(green, 400);
  EXPECT_EQ(outside, 0);
}

TEST_F(UiWindowTest, TextLayoutUsesTheFontsOwnMetrics) {
  FontChoice font = FontLocator::Find();
  if (font.path.empty()) GTEST_SKIP() << "no font installed";
  // Opened at size 40, the size also passed to Advance, so that the two widths can be compared.
  auto face = TtfFont::Open(font.path, 40);
  ASSERT_TRUE(face);
  const FontMetrics& metrics = runner_.runtime().Service<FontMetrics>();
  float width = 0;
  for (char32_t c : std::u32string(U"Lv12 Max")) width += metrics.Advance(c, 40);
  EXPECT_NEAR(width, face->Measure("Lv12 Max").x, 4.0f);
  EXPECT_NEAR(metrics.lineHeightPerSize * 40, static_cast<float>(face->lineHeight()), 2.0f);
  // The reference to the metrics is kept while the platform goes away, so the same object must now
  // answer with its estimate, here half the size: 40 / 2 = 20.
  platform_.reset();
  EXPECT_EQ(metrics.Advance(U'M', 40), 20.0f) << "headless estimates once the window is gone";
}

TEST_F(UiWindowTest, SpritesAndTextureResourcesComeFromPngFilesAndMissingOnesAreWhite) {
  auto dir = TestTempDir("ui_sprites");
  std::filesystem::create_directories(dir / "Icons");
  // 4 x 2: the left half red, the right half blue.
  std::vector<std::uint8_t> pixels;
  for (int i = 0; i < 8; ++i) {
    // Pixels run row by row, so i % 4 is the column: i = 5 is column 1 of the second row and red.
    bool left = i % 4 < 2;
    pixels.insert(pixels.end(), {std::uint8_t(left ? 255 : 0), 0, std::uint8_t(left ? 0 : 255), 255});
  }
  ASSERT_TRUE(PngFile::Save((dir / "Icons" / "pair.png").string(), pixels, 4, 2));
  Application::SetResourcesPath(dir.string());
  auto* whole = Make<Image>("whole", {-300, 0}, {200, 200});
  // The empty rectangle stands for the whole picture, so both halves are expected in this image.
  whole->sprite = Sprite{"pair", "Icons/pair", {}, {0.5f, 0.5f}};
  auto* right = Make<Image>("right", {0, 0}, {200, 200});
  // The rectangle is in pixels and starts at column 2, where the blue half begins.
  right->sprite = Sprite{"pair", "Icons/pair", Rect(2, 0, 2, 2), {0.5f, 0.5f}};
  auto* missing = Make<Image>("missing", {300, 0}, {200, 200});
  missing->sprite = Sprite{"gone", "Icons/gone", {}, {0.5f, 0.5f}};
  missing->set_color({1, 1, 0, 1});  // tints the white stand-in
  // A texture resource (size only, as scenes load them) in a raw image, its right half shown.
  std::shared_ptr<Texture2D> loaded = Resources::Load<Texture2D>("Icons/pair");
  ASSERT_TRUE(loaded);
  auto* raw = Make<RawImage>("raw", {0, -400}, {200, 200});
  // The image gets a plain pointer, so the shared pointer above has to stay in scope until the
  // shots are done.
  raw->texture = loaded.get();
  // Given in fractions of the texture, unlike the sprite's rectangle in pixels.
  raw->uvRect = Rect(0.5f, 0, 0.5f, 1);

  engine::testing::LogCapture log;
  std::vector<std::uint8_t> picture = Shoot();
  // Draws the same scene again, so that an error logged on each frame would be counted twice
  // below. This picture is not used.
  Shoot();
  // du runs from 0 at the left edge to 1 at the right, at half height. The images are 100 pixels
  // wide, so 0.15 lies 15 pixels in, well inside the left half.
  auto centre = [&](Image* image, float du) {
    Rect r = image->rectTransform().worldRect();
    return At(picture, 540, 960, r.x + r.width * du, r.center().y);
  };
  EXPECT_TRUE(Near(centre(whole, 0.15f), Color::red()));
  EXPECT_TRUE(Near(centre(whole, 0.85f), Color::blue()));
  EXPECT_TRUE(Near(centre(right, 0.5f), Color::blue())) << "the sprite's rectangle only";
  EXPECT_TRUE(Near(centre(missing, 0.5f), Color{1, 1, 0, 1}));
  Rect rawRect = raw->rectTransform().worldRect();
  EXPECT_TRUE(Near(At(picture, 540, 960, rawRect.center().x, rawRect.center().y), Color::blue()));
  EXPECT_EQ(log.Count(LogLevel::Error), 1) << "the missing file is logged once";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Icons/gone"));
  // Three images name two paths, and the missing one takes an entry as well.
  EXPECT_EQ(backend().uiTextures().spriteCount(), 2u) << "cached by path";
}

TEST_F(UiWindowTest, RawImageShowsARenderTextureAndCanvasGroupsFade) {
  GameObject* preview = GameObject::Create("preview camera");
  preview->transform().set_position({0, 0, -10});
  auto* camera = preview->AddComponent<Camera>();
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = Color::green();
  auto texture = std::make_shared<RenderTexture>(64, 64);
  // The test's only camera draws into the texture, so the window behind the raw image stays black.
  camera->targetTexture = texture;
  auto* raw = Make<RawImage>("preview", {0, 0}, {400, 400});
  raw->texture = texture.get();
  std::vector<std::uint8_t> picture = Shoot();
  EXPECT_NEAR(CountNear(picture, Color::green()), 200 * 200, 400);

  raw->gameObject().AddComponent<CanvasGroup>()->set_alpha(0.5f);
  picture = Shoot();
  EXPECT_NEAR(CountNear(picture, Color{0, 0.5f, 0, 1}, 4), 200 * 200, 400) << "half over black";
}

TEST_F(UiWindowTest, MouseClicksHitTheUiOfAResizedWindow) {
  // Top right corner, 200 x 100 reference units.
  auto* button = Make<Button>("button", {0, 0}, {200, 100});
  button->gameObject().AddComponent<Image>();
  auto* rt = button->GetComponent<RectTransform>();
  // With anchors and pivot all at the top right, position zero keeps the button's corner on the
  // canvas corner at any window size.
  rt->set_anchorMin({1, 1});
  rt->set_anchorMax({1, 1});
  rt->set_pivot({1, 1});
  rt->set_anchoredPosition({0, 0});
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });

  SDL_SetWindowSize(platform_->window(), 360, 480);
  // The new size arrives as an event, so events are handled until Screen shows it. After 200 waits
  // of up to 10 ms, about 2 seconds, the assertion below ends the test.
  for (int i = 0; i < 200 && Screen::width() != 360; ++i) {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, 10)) platform_->HandleEvent(e);
  }
  ASSERT_EQ(Screen::width(), 360);
  ASSERT_EQ(Screen::height(), 480);
  EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 360, 480));
  // Scale 1/3 now: the button is 66.7 x 33.3 pixels in the top right corner.
  Rect hit = rt->worldRect();
  // The window no longer has the reference's shape: 360 / 1080 is 1/3 but 480 / 1920 is 1/4. The
  // expected width of 200 / 3 holds only if the window's width decides the scale.
  EXPECT_NEAR(hit.xMax(), 360, 0.01f);
  EXPECT_NEAR(hit.width, 200.0f / 3, 0.01f);
  runner_.Frame();
  // Drops what the resize left in the queue, so that the clicks below are the input that gets
  // polled.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

  auto click = [&](int x, int y) {  // window points, from the top left
    // Press and release are each polled and run in a frame of their own, and one more frame
    // follows before the caller looks at the count.
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.windowID = SDL_GetWindowID(platform_->window());
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = x;
      e.button.y = y;
      SDL_PushEvent(&e);
      platform_->PollEvents();
      runner_.Frame();
    }
    runner_.Frame();
  };
  // In window points the button spans x from 293.3 to 360 and y from 0 to 33.3, so y = 60 is too
  // low and x = 250 too far left.
  click(340, 15);  // inside, near the corner
  EXPECT_EQ(clicks, 1);
  click(340, 60);  // below it: the old layout would still have hit here
  click(250, 15);  // left of it
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiWindowTest, MouseDragThroughSdlEventsGivesEveryTouchPhase) {
  // SDL_Event is a union, so only the member that belongs to the type is filled. A motion event
  // carries the held left button in its state, as a drag does.
  auto push = [&](Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = SDL_GetWindowID(platform_->window());
      e.motion.x = x;
      e.motion.y = y;
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.windowID = SDL_GetWindowID(platform_->window());
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
  };
  auto frame = [&] {
    platform_->PollEvents();
    runner_.Frame();
  };
  runner_.Frame();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  std::vector<TouchPhase> phases;
  std::vector<Vector2> positions;
  auto record = [&] {
    // A frame without exactly one touch adds nothing, so a lost touch shows up as a shorter list.
    if (Input::touchCount() != 1) return;
    phases.push_back(Input::GetTouch(0).phase);
    positions.push_back(Input::GetTouch(0).position);
  };
  push(SDL_MOUSEBUTTONDOWN, 100, 900);
  frame();
  record();
  // Nothing was pushed for this frame, so the held finger must be reported as Stationary.
  frame();
  record();
  push(SDL_MOUSEMOTION, 120, 850);
  frame();
  record();
  push(SDL_MOUSEBUTTONUP, 120, 850);
  frame();
  record();
  // The ended touch is reported for one frame and must be gone in this one.
  frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Stationary,
                                             TouchPhase::Moved, TouchPhase::Ended}));
  ASSERT_EQ(positions.size(), 4u);
  // SDL counts y from the top: 960 - 900 = 60 here, and 960 - 850 = 110 at the end.
  EXPECT_EQ(positions[0], (Vector2{100, 60})) << "origin at the bottom left";
  EXPECT_EQ(positions[3], (Vector2{120, 110}));

  // Focus lost mid-drag lifts the finger.
  push(SDL_MOUSEBUTTONDOWN, 10, 10);
  frame();
  // No button release is pushed, so the loss of focus alone has to end the touch.
  SDL_Event blur{};
  blur.type = SDL_WINDOWEVENT;
  blur.window.windowID = SDL_GetWindowID(platform_->window());
  blur.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&blur);
  frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(WindowTest, BackFacesAreCulled) {
  GameObject* camera = GameObject::Create("Main Camera");
  camera->AddComponent<Camera>();
  GameObject* cube = GameObject::Create("cube");
  cube->AddComponent<MeshFilter>()->sharedMesh = CreateCubeMesh({4, 4, 4}, Color::red());
  cube->AddComponent<MeshRenderer>()->set_sharedMaterial(std::make_shared<Material>("Unlit/Color"));
  cube->transform().set_position({0, 0, 0});
  // The camera has not been moved yet and the cube reaches 2 units each way from the origin.
  // Channel 0 is red, the cube's colour.
  EXPECT_EQ(CountDominant(Shoot(), 0), 0) << "from inside, every face turns its back";
  camera->transform().set_position({0, 0, -10});
  EXPECT_GT(CountDominant(Shoot(), 0), 2000) << "from outside the front faces show";
  cube->transform().set_localScale({-1, 1, 1});  // mirrored: the winding turns over
  EXPECT_GT(CountDominant(Shoot(), 0), 2000);
}
