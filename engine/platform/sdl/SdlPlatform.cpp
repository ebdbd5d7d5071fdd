/*
 * Opens an SDL window with an OpenGL context and connects it to the runtime's services. Open
 * creates the SDL objects, and the constructor then installs the render backend and font metrics
 * and applies the first sizes and swap interval. Each frame, PollEvents applies the game's cursor
 * settings, sends queued events to the router, the mouse or InputState, and then updates vertical
 * sync. The applied* fields remember what SDL was last asked for, so unchanged settings cost no
 * call. The destructor undoes the setup while the context still exists.
 */
#include "engine/platform/sdl/SdlPlatform.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <epoxy/gl.h>

#include <type_traits>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/FramePacer.h"
#include "engine/input/Input.h"
#include "engine/platform/sdl/PngFile.h"
#include "engine/platform/sdl/TtfFontCache.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRenderBackend.h"
#include "engine/ui/TextLayout.h"

namespace engine {
namespace {
// Starting and quitting use the same mask, so SDL's per-subsystem counts stay balanced.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

// Letters and digits are mapped by offset, which relies on KeyCode keeping A to Z and Alpha0 to
// Alpha9 consecutive: SDLK_c is 2 past SDLK_a and becomes A + 2. Keys not listed become None.
KeyCode KeyFromSdl(SDL_Keycode sym) {
  if (sym >= SDLK_a && sym <= SDLK_z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sym - SDLK_a));
  if (sym >= SDLK_0 && sym <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sym - SDLK_0));
  switch (sym) {
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    default: return KeyCode::None;
  }
}
}  // namespace

// Each failure releases what the earlier steps created, newest first, so a null result leaves no
// window or subsystem count behind.
std::unique_ptr<SdlPlatform> SdlPlatform::Open(Runtime& runtime, const WindowConfig& config) {
  // Only our subsystems: audio is initialised (and shut down) by the audio code on its own.
  if (SDL_InitSubSystem(kSubsystems) != 0) {
    Log::Error(std::string("SdlPlatform: no display, cannot open a window: ") + SDL_GetError());
    return nullptr;
  }
  // These must be set before the window is created, because SDL chooses the window's pixel format
  // from them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                 (config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  SDL_Window* window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
  if (!window) {
    Log::Error(std::string("SdlPlatform: cannot create the window: ") + SDL_GetError());
    SDL_QuitSubSystem(kSubsystems);
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    Log::Error(std::string("SdlPlatform: no OpenGL 3.3 core context: ") + SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(kSubsystems);
    return nullptr;
  }
  // The GL strings can be read here because creating the context also made it current.
  const char* driver = SDL_GetCurrentVideoDriver();
  Log::Info(std::string("SdlPlatform: video driver ") + (driver ? driver : "none") + ", OpenGL " +
            reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  // The constructor is private, so std::make_unique cannot reach it.
  return std::unique_ptr<SdlPlatform>(new SdlPlatform(runtime, window, context));
}

static_assert(std::is_same_v<SDL_GLContext, void*>, "the header keeps the context as void*");

// Expects the context to be current, as Open leaves it, since the GL backend is built here.
SdlPlatform::SdlPlatform(Runtime& runtime, SDL_Window* window, SDL_GLContext context)
    : runtime_(runtime),
      window_(window),
      context_(context),
      router_(runtime),
      mouse_(runtime),
      fonts_(std::make_shared<TtfFontCache>()) {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  auto backend = std::make_unique<GlRenderBackend>(w, h, fonts_);
  // Kept before ownership moves to the render system; it is usable only while that backend stays
  // installed.
  backend_ = backend.get();
  runtime_.Service<RenderSystem>().SetBackend(std::move(backend));
  TtfFontCache::Install(fonts_, runtime_.Service<FontMetrics>());
  // The backend already has its size, but the mouse and the render system's screen size do not.
  // This uses backend_, so it has to follow the assignment above.
  UpdateDrawableSize();
  ApplySwapInterval();
}

SdlPlatform::~SdlPlatform() {
  // The GL backend's buffers must go while their context is current.
  SDL_GL_MakeCurrent(window_, context_);
  runtime_.Service<RenderSystem>().SetBackend(std::make_unique<NullRenderBackend>());
  // The installed advance function holds a reference to the cache; until it is replaced, the reset
  // below could not close the faces.
  TtfFontCache::Uninstall(runtime_.Service<FontMetrics>());
  fonts_.reset();  // its faces close before SDL may quit below
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(kSubsystems);
  // The last SDL user out releases SDL's own state (its D-Bus connection among it).
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// Cursor and swap settings are compared with the applied ones on each call, so a change made by
// the game reaches SDL at the next poll.
void SdlPlatform::PollEvents() {
  ApplyCursor();
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  ApplySwapInterval();
}

void SdlPlatform::ApplyCursor() {
  InputState& input = runtime_.Service<InputState>();
  bool lock = input.cursorLock == CursorLockMode::Locked;
  bool confine = input.cursorLock == CursorLockMode::Confined;
  // A lock overrides cursorVisible. When the lock ends with cursorVisible still true, show turns
  // from false to true and the pointer is shown again.
  bool show = input.cursorVisible && !lock;
  if (lock != appliedLock_) {
    // Recorded even if SDL refuses, so a failure is logged once per change and not on every frame.
    appliedLock_ = lock;
    // Relative mode hides the pointer, keeps it in the window and reports motion only.
    if (SDL_SetRelativeMouseMode(lock ? SDL_TRUE : SDL_FALSE) != 0)
      Log::Warning(std::string("SdlPlatform: cannot lock the cursor: ") + SDL_GetError());
  }
  if (confine != appliedConfine_) {
    appliedConfine_ = confine;
    SDL_SetWindowGrab(window_, confine ? SDL_TRUE : SDL_FALSE);
  }
  if (show != appliedShow_) {
    appliedShow_ = show;
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
  }
}

void SdlPlatform::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      router_.CloseRequested();
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: router_.Focus(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Held buttons are released before the game hears that focus is gone.
          mouse_.ReleaseAll();
          router_.Focus(false);
          break;
        case SDL_WINDOWEVENT_MINIMIZED: router_.Minimized(true); break;
        // SDL also sends this when a maximised window returns to normal; the router drops it
        // because the game is not paused.
        case SDL_WINDOWEVENT_RESTORED: router_.Minimized(false); break;
        // SDL sends this for resizes by the user and by program calls alike, while
        // SDL_WINDOWEVENT_RESIZED covers only the former.
        case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateDrawableSize(); break;
        // Closing the last window also produces SDL_QUIT; both raise the same flag, so the second
        // changes nothing.
        case SDL_WINDOWEVENT_CLOSE: router_.CloseRequested(); break;
        default: break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL counts left, middle, right; the engine left, right, middle.
      int button = event.button.button == SDL_BUTTON_LEFT     ? 0
                   : event.button.button == SDL_BUTTON_RIGHT  ? 1
                   : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                              : -1;
      mouse_.Button(button, event.type == SDL_MOUSEBUTTONDOWN, static_cast<float>(event.button.x),
                    static_cast<float>(event.button.y));
      break;
    }
    case SDL_MOUSEMOTION:
      mouse_.Moved(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
      // Sent separately because Moved drops an unchanged position, while a locked cursor can
      // report motion without one.
      mouse_.Motion(static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel));
      break;
    case SDL_TEXTINPUT:
      runtime_.Service<InputState>().PushText(event.text.text);
      break;
    case SDL_KEYDOWN:
      // Text fields read these two keys as characters.
      if (event.key.keysym.sym == SDLK_BACKSPACE) runtime_.Service<InputState>().PushText("\b");
      if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER)
        runtime_.Service<InputState>().PushText("\n");
      // Repeats are skipped for key state only. The text pushes above still see them, so holding
      // Backspace keeps deleting.
      if (!event.key.repeat) runtime_.Service<InputState>().PushKey(KeyFromSdl(event.key.keysym.sym), true);
      break;
    case SDL_KEYUP:
      runtime_.Service<InputState>().PushKey(KeyFromSdl(event.key.keysym.sym), false);
      break;
    default:
      break;
  }
}

// Gives the mouse, the backend and the render system the same pixel size. The mouse also needs the
// window size, which is in points and can be smaller on a high-density display.
void SdlPlatform::UpdateDrawableSize() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  // A window without a drawable area keeps its last valid sizes.
  if (w <= 0 || h <= 0) return;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  mouse_.SetSizes(ww, wh, w, h);
  backend_->SetDrawableSize(w, h);
  router_.Resized(w, h);
}

void SdlPlatform::ApplySwapInterval() {
  int wanted = FramePacer::SwapInterval(QualitySettings::vSyncCount());
  // appliedVSync_ starts at -1, outside the 0..4 range, so the first call always reaches the
  // driver.
  if (wanted == appliedVSync_) return;
  appliedVSync_ = wanted;
  // An accepted interval of 0 means sync is off, so it does not count as active. If the driver
  // refuses 1, this is false and FrameInterval has to pace the loop.
  vsyncActive_ = SDL_GL_SetSwapInterval(wanted) == 0 && wanted > 0;
  if (wanted > 0 && !vsyncActive_)
    Log::Warning("SdlPlatform: vertical sync unavailable, pacing by the display rate instead");
}

bool SdlPlatform::onScreen() const {
  const char* driver = SDL_GetCurrentVideoDriver();
  std::string name = driver ? driver : "";
  return name != "offscreen" && name != "dummy";
}

void SdlPlatform::Present() { SDL_GL_SwapWindow(window_); }

double SdlPlatform::FrameInterval() const {
  SDL_DisplayMode mode{};
  // Stays 0 when the display mode cannot be read. The display is looked up on every call, so a
  // window dragged to another monitor follows that monitor's rate.
  int refresh = 0;
  if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0) refresh = mode.refresh_rate;
  return FramePacer::FrameInterval(Application::targetFrameRate(), QualitySettings::vSyncCount(),
                                   vsyncActive_, refresh);
}

// PngFile::Save checks the pixels read back against these dimensions, so a mismatch is logged and
// gives false.
bool SdlPlatform::SaveScreenshot(const std::string& path) {
  return PngFile::Save(path, backend_->ReadScreen(), backend_->drawableWidth(),
                       backend_->drawableHeight());
}

}  // namespace engine
