#pragma once
// Keeps the frame's draw lists for the enabled renderers and hands them to the backend. The
// lists persist between frames: a frame costs what changed (moved objects, swapped meshes or
// materials), not the number of renderers.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/RuntimeService.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class Camera;
class GameObject;
class Light;
class LineRenderer;
class MeshFilter;
class ParticleSystem;
class Renderer;
class Transform;

class RenderSystem : public RuntimeService {
 public:
  RenderSystem();

  void Register(Renderer* r);
  void Unregister(Renderer* r);
  size_t rendererCount() const { return rendererCount_; }
  // A renderer's materials changed, or a mesh filter came or went on the object.
  void RendererChanged(Renderer* r);
  void MeshFilterChanged(GameObject& object);
  // Cameras, lights and particle systems register while enabled, so a frame never scans
  // every object.
  void Register(Camera* c);
  void Unregister(Camera* c);
  const std::vector<Camera*>& cameras() const { return cameras_; }
  void Register(Light* l);
  void Unregister(Light* l);
  void Register(ParticleSystem* p) { particles_.push_back(p); }
  void Unregister(ParticleSystem* p) { std::erase(particles_, p); }

  void SetBackend(std::unique_ptr<RenderBackend> backend);
  RenderBackend& backend() { return *backend_; }
  RenderSettingsData& settings() { return settings_; }

  // The drawable surface in pixels (the window backend keeps it current).
  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }
  void SetScreenSize(int w, int h);

  // Brings the draw lists up to date and answers them (valid until the next call).
  const FrameData& Frame();
  // A copy of the frame's draw lists (for tests without a backend).
  FrameData BuildFrame() { return Frame(); }
  void OnRender() override;

 private:
  // One enabled renderer, with what its draw items were made from.
  struct Entry {
    Renderer* renderer = nullptr;  // null: a free slot
    LineRenderer* line = nullptr;  // lines are rebuilt every frame
    MeshFilter* filter = nullptr;
    const void* mesh = nullptr;
    std::uint64_t meshVersion = 0;
    int shadowMode = 0;
    int layer = 0;
    int nextOnTransform = -1;  // the next entry on the same transform
    Matrix4x4 model;
    std::size_t firstRef = 0, refCount = 0;  // its items in refs_
  };
  // Where one of an entry's draw items sits: view, list (0 opaque, 1 transparent), index.
  struct ItemRef {
    std::uint32_t view, list, index;
  };

  void UpdateCameras(FrameData& frame);
  void ApplyTransformChanges();
  void CheckEntries();
  void Rebuild();
  void WatchTransform(int slot);
  void UnwatchTransform(int slot);
  static Matrix4x4 ModelOf(const Entry& e);

  std::unique_ptr<RenderBackend> backend_;
  RenderSettingsData settings_;
  std::vector<Entry> entries_;  // by slot; Renderer knows its slot
  std::vector<int> freeSlots_;
  std::vector<int> lineSlots_;
  std::size_t rendererCount_ = 0;
  std::vector<ItemRef> refs_;
  std::vector<std::vector<DrawItem>> transparent_;  // per view, unsorted
  std::vector<std::pair<const Material*, bool>> queues_;  // each material and "transparent" as built
  std::vector<unsigned> cullingMasks_;                    // per view, as built
  std::vector<Camera*> cameras_;
  std::vector<Camera*> viewCameras_;  // in depth order, as built
  std::vector<Light*> lights_;
  std::vector<ParticleSystem*> particles_;
  std::vector<Transform*> changed_;
  bool structureDirty_ = true;
  FrameData frame_;
  int width_ = 540;
  int height_ = 960;
};

}  // namespace engine
