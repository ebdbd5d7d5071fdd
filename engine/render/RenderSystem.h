#pragma once
// Gathers cameras and enabled renderers each frame and hands them to the backend.

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/RuntimeService.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class Camera;
class ParticleSystem;
class Renderer;

class RenderSystem : public RuntimeService {
 public:
  RenderSystem();

  void Register(Renderer* r);
  void Unregister(Renderer* r);
  size_t rendererCount() const { return renderers_.size(); }
  // Cameras and particle systems register while enabled, so a frame never scans every object.
  void Register(Camera* c) { cameras_.push_back(c); }
  void Unregister(Camera* c) { std::erase(cameras_, c); }
  const std::vector<Camera*>& cameras() const { return cameras_; }
  void Register(ParticleSystem* p) { particles_.push_back(p); }
  void Unregister(ParticleSystem* p) { std::erase(particles_, p); }

  void SetBackend(std::unique_ptr<RenderBackend> backend);
  RenderBackend& backend() { return *backend_; }
  RenderSettingsData& settings() { return settings_; }

  // The drawable surface in pixels (the window backend keeps it current).
  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }
  void SetScreenSize(int w, int h);

  // Builds the frame's draw lists (also used by tests without a backend).
  FrameData BuildFrame() const;
  void OnRender() override;

 private:
  std::unique_ptr<RenderBackend> backend_;
  RenderSettingsData settings_;
  std::vector<Renderer*> renderers_;
  std::unordered_map<Renderer*, size_t> index_;
  std::vector<Camera*> cameras_;
  std::vector<ParticleSystem*> particles_;
  int width_ = 540;
  int height_ = 960;
};

}  // namespace engine
