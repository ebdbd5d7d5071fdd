#include "engine/platform/sdl/SdlPlatform.h"

#include <epoxy/gl.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/sdl/PngFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRenderBackend.h"

namespace engine {
namespace {
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
}

std::unique_ptr<SdlPlatform> SdlPlatform::Open(Runtime& runtime, const WindowConfig& config) {
  // Only our subsystems: audio is initialised (and shut down) by the audio code on its own.
  if (SDL_InitSubSystem(kSubsystems) != 0) {
    Log::Error(std::string("SdlPlatform: no display, cannot open a window: ") + SDL_GetError());
    return nullptr;
  }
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
  const char* driver = SDL_GetCurrentVideoDriver();
  Log::Info(std::string("SdlPlatform: video driver ") + (driver ? driver : "none") + ", OpenGL " +
            reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return std::unique_ptr<SdlPlatform>(new SdlPlatform(runtime, window, context));
}

SdlPlatform::SdlPlatform(Runtime& runtime, SDL_Window* window, SDL_GLContext context)
    : runtime_(runtime), window_(window), context_(context), router_(runtime) {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  auto backend = std::make_unique<GlRenderBackend>(w, h);
  backend_ = backend.get();
  RenderSystem& render = runtime_.Service<RenderSystem>();
  render.SetBackend(std::move(backend));
  render.SetScreenSize(w, h);
  ApplySwapInterval();
}

SdlPlatform::~SdlPlatform() {
  // The GL backend's buffers must go while their context is current.
  SDL_GL_MakeCurrent(window_, context_);
  runtime_.Service<RenderSystem>().SetBackend(std::make_unique<NullRenderBackend>());
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(kSubsystems);
  // The last SDL user out releases SDL's own state (its D-Bus connection among it).
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void SdlPlatform::PollEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  ApplySwapInterval();
}

void SdlPlatform::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      router_.CloseRequested();
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: router_.Focus(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: router_.Focus(false); break;
        case SDL_WINDOWEVENT_MINIMIZED: router_.Minimized(true); break;
        case SDL_WINDOWEVENT_RESTORED: router_.Minimized(false); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateDrawableSize(); break;
        case SDL_WINDOWEVENT_CLOSE: router_.CloseRequested(); break;
        default: break;
      }
      break;
    default:
      break;
  }
}

void SdlPlatform::UpdateDrawableSize() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  if (w <= 0 || h <= 0) return;
  backend_->SetDrawableSize(w, h);
  router_.Resized(w, h);
}

void SdlPlatform::ApplySwapInterval() {
  int wanted = FramePacer::SwapInterval(QualitySettings::vSyncCount());
  if (wanted == appliedVSync_) return;
  appliedVSync_ = wanted;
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
  int refresh = 0;
  if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0) refresh = mode.refresh_rate;
  return FramePacer::FrameInterval(Application::targetFrameRate(), QualitySettings::vSyncCount(),
                                   vsyncActive_, refresh);
}

bool SdlPlatform::SaveScreenshot(const std::string& path) {
  return PngFile::Save(path, backend_->ReadScreen(), backend_->drawableWidth(),
                       backend_->drawableHeight());
}

}  // namespace engine
