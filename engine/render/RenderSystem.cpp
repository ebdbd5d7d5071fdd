#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
LineTexture LineTextureOf(const Material& m, const char* slot, const char* scroll) {
  LineTexture t;
  if (const TextureSlot* s = m.GetTexture(slot)) {
    t.texture = s->texture;
    t.scale = s->scale;
    t.offset = s->offset;
  }
  if (m.HasProperty(scroll)) t.scroll = m.GetFloat(scroll);
  return t;
}
}  // namespace

RenderSettingsData& RenderSettings::Get() { return Runtime::Current().Service<RenderSystem>().settings(); }

RenderSystem::RenderSystem() : backend_(std::make_unique<NullRenderBackend>()) {}

void RenderSystem::Register(Renderer* r) {
  if (index_.count(r)) return;
  index_[r] = renderers_.size();
  renderers_.push_back(r);
}

void RenderSystem::Unregister(Renderer* r) {
  auto it = index_.find(r);
  if (it == index_.end()) return;
  size_t i = it->second;
  Renderer* last = renderers_.back();
  renderers_[i] = last;
  index_[last] = i;
  renderers_.pop_back();
  index_.erase(r);
}

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
  if (backend) backend_ = std::move(backend);
}

void RenderSystem::SetScreenSize(int w, int h) {
  width_ = std::max(1, w);
  height_ = std::max(1, h);
}

FrameData RenderSystem::BuildFrame() const {
  FrameData frame;
  Runtime& rt = Runtime::Current();
  frame.frame = rt.time().frameCount;
  frame.settings = settings_;
  if (Light* light = rt.FindObjectOfType<Light>()) {
    frame.lightDirection = light->transform().forward();
    frame.lightColor = light->color * light->intensity;
  }
  std::vector<Camera*> cameras = cameras_;
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](Camera* a, Camera* b) { return a->depth < b->depth; });
  for (Camera* cam : cameras) {
    CameraView view;
    view.view = cam->worldToCameraMatrix();
    view.projection = cam->projectionMatrix();
    view.position = cam->transform().position();
    view.clearColor = cam->clearFlags == CameraClearFlags::SolidColor ||
                      cam->clearFlags == CameraClearFlags::Skybox;
    view.background = cam->clearFlags == CameraClearFlags::Skybox ? settings_.skyColor
                                                                   : cam->backgroundColor;
    view.target = cam->targetTexture;
    for (Renderer* r : renderers_) {
      GameObject& go = r->gameObject();
      if (!(cam->cullingMask & (1u << (go.layer() & 31)))) continue;
      if (auto* line = dynamic_cast<LineRenderer*>(r)) {
        LineItem item;
        for (Vector3 p : line->positions)
          item.points.push_back(line->useWorldSpace ? p : line->transform().TransformPoint(p));
        item.width = line->startWidth;
        item.color = line->startColor;
        item.material = line->sharedMaterial();
        if (const Material* m = item.material.get()) {
          item.main = LineTextureOf(*m, "_MainTex", "_MainScroll");
          item.noise = LineTextureOf(*m, "_Noise", "_NoiseScroll");
        }
        view.lines.push_back(std::move(item));
        continue;
      }
      auto* filter = go.GetComponent<MeshFilter>();
      if (!filter || !filter->sharedMesh || filter->sharedMesh->triangles().empty()) continue;
      Matrix4x4 model = r->transform().localToWorldMatrix();
      const Mesh& mesh = *filter->sharedMesh;
      const auto& materials = r->sharedMaterials();
      for (size_t i = 0; i < materials.size(); ++i) {
        const MaterialPtr& m = materials[i];
        // Material i draws submesh i; materials beyond the last submesh draw the last again.
        int sub = std::min(static_cast<int>(i), std::max(mesh.subMeshCount() - 1, 0));
        DrawItem item{filter->sharedMesh, m, model, r->shadowCastingMode != ShadowCastingMode::Off,
                      mesh.subMesh(sub)};
        if (item.range.count == 0 && mesh.subMeshCount() > 1) continue;  // an empty submesh
        (m && m->renderQueue >= 3000 ? view.transparent : view.opaque).push_back(std::move(item));
      }
      if (r->sharedMaterials().empty())
        view.opaque.push_back({filter->sharedMesh, nullptr, model, true, {}});
    }
    Vector3 eye = view.position;
    std::stable_sort(view.transparent.begin(), view.transparent.end(),
                     [eye](const DrawItem& a, const DrawItem& b) {
                       Vector3 pa = a.model.MultiplyPoint3x4({}), pb = b.model.MultiplyPoint3x4({});
                       return (pa - eye).SqrMagnitude() > (pb - eye).SqrMagnitude();
                     });
    for (ParticleSystem* ps : particles_)
      for (const auto& p : ps->particles()) {
        Color c = p.color;
        c.a *= 1.0f - p.age / (p.lifetime > 0 ? p.lifetime : 1.0f);
        view.particles.push_back({p.position, p.size, c});
      }
    frame.views.push_back(std::move(view));
  }
  return frame;
}

void RenderSystem::OnRender() { backend_->Render(BuildFrame()); }

void NullRenderBackend::Render(const FrameData& frame) {
  ++frames_;
  std::erase_if(resident_, [](const auto& r) { return r.second.expired(); });
  for (const CameraView& v : frame.views)
    for (const auto* list : {&v.opaque, &v.transparent})
      for (const DrawItem& d : *list) {
        bool known = std::any_of(resident_.begin(), resident_.end(),
                                 [&](const auto& r) { return r.first == d.mesh->id(); });
        if (!known) resident_.emplace_back(d.mesh->id(), d.mesh);
      }
  last_ = frame;
}

}  // namespace engine
