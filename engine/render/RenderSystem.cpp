/*
 * Turns the registered renderers, cameras, lights and particle systems into one FrameData and
 * passes it to the backend. Registration fills slots in entries_; Frame then refreshes the
 * cameras, patches the matrices of moved objects, looks for silent changes and calls Rebuild only
 * when structureDirty_ is set. The patching relies on refs_, the list positions recorded by the
 * last Rebuild, so whatever adds, drops or reorders draw items must set that flag. Lines,
 * particles and the sorted transparent lists are made anew for each frame.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/TransformChanges.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
// A slot or scroll property the material lacks leaves the LineTexture defaults in place.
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

// ---- registration ----

void RenderSystem::Register(Renderer* r) {
  // A slot of 0 or more means already registered, so a second call cannot create a duplicate
  // entry.
  if (r->renderSlot_ >= 0) return;
  int slot;
  if (freeSlots_.empty()) {
    slot = static_cast<int>(entries_.size());
    entries_.emplace_back();
  } else {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  }
  // Taken after emplace_back, which can reallocate entries_ and would leave an earlier reference
  // dangling.
  Entry& e = entries_[static_cast<size_t>(slot)];
  e = Entry{};
  e.renderer = r;
  e.line = dynamic_cast<LineRenderer*>(r);
  e.filter = r->gameObject().GetComponent<MeshFilter>();
  e.model = ModelOf(e);
  e.layer = r->gameObject().layer();
  r->renderSlot_ = slot;
  if (e.line) lineSlots_.push_back(slot);
  WatchTransform(slot);
  ++rendererCount_;
  structureDirty_ = true;
}

// The transform's list is fixed first, because that needs the renderer and link which the reset
// below wipes. The freed slot stays in entries_ with a null renderer until Register reuses it, so
// the slots of other renderers do not shift.
void RenderSystem::Unregister(Renderer* r) {
  const int slot = r->renderSlot_;
  if (slot < 0) return;
  UnwatchTransform(slot);
  if (entries_[static_cast<size_t>(slot)].line) std::erase(lineSlots_, slot);
  entries_[static_cast<size_t>(slot)] = Entry{};
  freeSlots_.push_back(slot);
  r->renderSlot_ = -1;
  --rendererCount_;
  structureDirty_ = true;
}

void RenderSystem::RendererChanged(Renderer* r) {
  if (r->renderSlot_ >= 0) structureDirty_ = true;
}

// Walks every entry on the object's transform, since several renderers can share it, and looks the
// filter up again for each.
void RenderSystem::MeshFilterChanged(GameObject& object) {
  for (int s = object.transform().watchSlot(TransformChanges::kRender); s >= 0;) {
    Entry& e = entries_[static_cast<size_t>(s)];
    e.filter = object.GetComponent<MeshFilter>();
    structureDirty_ = true;
    s = e.nextOnTransform;
  }
}

// Entries on one transform form a list headed by the transform's watch slot.
void RenderSystem::WatchTransform(int slot) {
  Entry& e = entries_[static_cast<size_t>(slot)];
  Transform& t = e.renderer->transform();
  e.nextOnTransform = t.watchSlot(TransformChanges::kRender);
  t.Watch(TransformChanges::kRender, slot);
}

// Removes one slot from the singly linked list. With 5 -> 2 on a transform, dropping 5 makes 2 the
// head, dropping 2 gives 5 the link -1, and dropping the sole entry ends the watch.
void RenderSystem::UnwatchTransform(int slot) {
  Entry& e = entries_[static_cast<size_t>(slot)];
  Transform& t = e.renderer->transform();
  int head = t.watchSlot(TransformChanges::kRender);
  if (head == slot) {
    if (e.nextOnTransform < 0)
      t.Unwatch(TransformChanges::kRender);
    else
      t.Watch(TransformChanges::kRender, e.nextOnTransform);
    return;
  }
  for (int s = head; s >= 0; s = entries_[static_cast<size_t>(s)].nextOnTransform)
    if (entries_[static_cast<size_t>(s)].nextOnTransform == slot) {
      entries_[static_cast<size_t>(s)].nextOnTransform = e.nextOnTransform;
      return;
    }
}

void RenderSystem::Register(Camera* c) {
  cameras_.push_back(c);
  structureDirty_ = true;
}

void RenderSystem::Unregister(Camera* c) {
  std::erase(cameras_, c);
  structureDirty_ = true;
}

// Frame searches lights_ each time, so a light that comes or goes needs no rebuild.
void RenderSystem::Register(Light* l) { lights_.push_back(l); }
void RenderSystem::Unregister(Light* l) { std::erase(lights_, l); }

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
  // Ignoring null keeps the backend set by the constructor, so OnRender can call it without a
  // check.
  if (backend) backend_ = std::move(backend);
}

// Neither side goes below 1: a size of 0 by 0 is stored as 1 by 1.
void RenderSystem::SetScreenSize(int w, int h) {
  width_ = std::max(1, w);
  height_ = std::max(1, h);
}

// ---- the frame ----

Matrix4x4 RenderSystem::ModelOf(const Entry& e) { return e.renderer->transform().localToWorldMatrix(); }

void RenderSystem::UpdateCameras(FrameData& frame) {
  // Sorting a copy leaves cameras_ in registration order, which the stable sort then keeps for
  // cameras of equal depth.
  std::vector<Camera*> ordered = cameras_;
  std::stable_sort(ordered.begin(), ordered.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  bool same = ordered == viewCameras_;
  for (size_t i = 0; same && i < ordered.size(); ++i) same = ordered[i]->cullingMask == cullingMasks_[i];
  if (!same) {
    viewCameras_ = std::move(ordered);
    cullingMasks_.clear();
    for (Camera* cam : viewCameras_) cullingMasks_.push_back(cam->cullingMask);
    frame.views.assign(viewCameras_.size(), CameraView{});
    transparent_.assign(viewCameras_.size(), {});
    // Both refs_ and the per-view lists are indexed by view, so a new camera order or mask makes
    // all of them stale.
    structureDirty_ = true;
  }
  for (size_t i = 0; i < viewCameras_.size(); ++i) {
    Camera* cam = viewCameras_[i];
    CameraView& view = frame.views[i];
    view.view = cam->worldToCameraMatrix();
    view.projection = cam->projectionMatrix();
    view.position = cam->transform().position();
    view.clearColor = cam->clearFlags == CameraClearFlags::SolidColor || cam->clearFlags == CameraClearFlags::Skybox;
    view.background = cam->clearFlags == CameraClearFlags::Skybox ? settings_.skyColor : cam->backgroundColor;
    view.target = cam->targetTexture;
  }
}

void RenderSystem::ApplyTransformChanges() {
  Runtime::Current().transformChanges().Take(TransformChanges::kRender, changed_);
  // Moved objects often share a parent (fallen blocks under one root): its matrix is made once.
  const Transform* parent = nullptr;
  Matrix4x4 parentMatrix;
  for (Transform* t : changed_)
    for (int s = t->watchSlot(TransformChanges::kRender); s >= 0;) {
      Entry& e = entries_[static_cast<size_t>(s)];
      // CheckEntries does not compare layers, so this is where a layer change leads to a rebuild.
      if (e.renderer->gameObject().layer() != e.layer) structureDirty_ = true;
      if (const Transform* p = t->parent()) {
        if (p != parent) {
          parent = p;
          parentMatrix = p->localToWorldMatrix();
        }
        e.model = parentMatrix * Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
      } else {
        e.model = ModelOf(e);
      }
      // Once the structure is dirty, refs_ may point at outdated positions. Skipping the patch
      // loses nothing, because Rebuild copies e.model, which is already updated above.
      if (!structureDirty_)
        for (size_t k = e.firstRef; k < e.firstRef + e.refCount; ++k) {
          const ItemRef& ref = refs_[k];
          (ref.list == 0 ? frame_.views[ref.view].opaque : transparent_[ref.view])[ref.index].model = e.model;
        }
      s = e.nextOnTransform;
    }
}

// What a renderer's items are made of can change without a call (the mesh filter's mesh, the
// shadow mode, the mesh's triangles, a material's queue): one light pass over the entries.
void RenderSystem::CheckEntries() {
  // A rebuild is already due, so there is nothing to find out, and the material pointers in
  // queues_ may be out of date.
  if (structureDirty_) return;
  for (const Entry& e : entries_) {
    if (!e.renderer || e.line) continue;
    const Mesh* mesh = e.filter ? e.filter->sharedMesh.get() : nullptr;
    if (mesh != e.mesh || (mesh && mesh->version() != e.meshVersion) ||
        static_cast<int>(e.renderer->shadowCastingMode) != e.shadowMode) {
      structureDirty_ = true;
      return;
    }
  }
  // The threshold must match the one in Rebuild: a queue of 2999 is opaque and 3000 is
  // transparent, so moving a material between them moves its items to the other list.
  for (const auto& [material, transparent] : queues_)
    if ((material->renderQueue >= 3000) != transparent) {
      structureDirty_ = true;
      return;
    }
}

// Refills the opaque and transparent lists of each view and records in refs_ where each item
// landed. It needs frame_.views, transparent_ and cullingMasks_ to have equal sizes, which
// UpdateCameras sees to.
void RenderSystem::Rebuild() {
  for (size_t v = 0; v < frame_.views.size(); ++v) {
    frame_.views[v].opaque.clear();
    transparent_[v].clear();
  }
  refs_.clear();
  std::unordered_map<const Material*, bool> queues;
  for (Entry& e : entries_) {
    // Reset before the skips below, so an entry without items has an empty range and
    // ApplyTransformChanges patches nothing for it.
    e.refCount = 0;
    if (!e.renderer || e.line) continue;
    e.layer = e.renderer->gameObject().layer();
    e.shadowMode = static_cast<int>(e.renderer->shadowCastingMode);
    const MeshPtr* mesh = e.filter ? &e.filter->sharedMesh : nullptr;
    e.mesh = mesh ? mesh->get() : nullptr;
    e.meshVersion = e.mesh ? (*mesh)->version() : 0;
    // The mesh, version and shadow mode are stored before this skip, so CheckEntries finds them
    // equal and a missing or empty mesh does not force a rebuild on each frame.
    if (!e.mesh || (*mesh)->triangles().empty()) continue;
    e.firstRef = refs_.size();
    const Mesh& shape = **mesh;
    const bool shadows = e.renderer->shadowCastingMode != ShadowCastingMode::Off;
    const auto& materials = e.renderer->sharedMaterials();
    for (size_t v = 0; v < frame_.views.size(); ++v) {
      // Layer n is bit n of the mask: layer 5 tests 0x20. The & 31 keeps the shift within the 32
      // bits.
      if (!(cullingMasks_[v] & (1u << (e.layer & 31)))) continue;
      auto add = [&](const MaterialPtr& m, bool castShadows, SubMesh range) {
        const bool transparent = m && m->renderQueue >= 3000;
        if (m) queues.emplace(m.get(), transparent);
        auto& list = transparent ? transparent_[v] : frame_.views[v].opaque;
        // The list size is read before push_back, so it is the index the new item is about to get.
        refs_.push_back({static_cast<std::uint32_t>(v), transparent ? 1u : 0u, static_cast<std::uint32_t>(list.size())});
        list.push_back({*mesh, m, e.model, castShadows, range});
      };
      // With 2 submeshes and 3 materials, i = 0, 1, 2 gives submeshes 0, 1, 1.
      for (size_t i = 0; i < materials.size(); ++i) {
        // Material i draws submesh i; materials beyond the last submesh draw the last again.
        int sub = std::min(static_cast<int>(i), std::max(shape.subMeshCount() - 1, 0));
        SubMesh range = shape.subMesh(sub);
        if (range.count == 0 && shape.subMeshCount() > 1) continue;  // an empty submesh
        add(materials[i], shadows, range);
      }
      // A renderer without materials still gets one item per view, with a null material, a default
      // range and shadows on whatever its shadow mode.
      if (materials.empty()) add(nullptr, true, {});
    }
    e.refCount = refs_.size() - e.firstRef;
  }
  queues_.assign(queues.begin(), queues.end());
  // Tells a backend that the items themselves changed; patched matrices leave the number alone.
  ++frame_.itemsVersion;
  structureDirty_ = false;
}

const FrameData& RenderSystem::Frame() {
  Runtime& rt = Runtime::Current();
  frame_.frame = rt.time().frameCount;
  frame_.settings = settings_;
  // The first light in creation order, as a search of the scene would find it.
  Light* light = nullptr;
  // The lowest object id wins, and two lights on one object are told apart by their own ids. Ids 7
  // and 3 give the light on 3, whichever registered first.
  for (Light* l : lights_)
    if (!light || l->gameObject().GetInstanceID() < light->gameObject().GetInstanceID() ||
        (&l->gameObject() == &light->gameObject() && l->GetInstanceID() < light->GetInstanceID()))
      light = l;
  if (light) {
    frame_.lightDirection = light->transform().forward();
    frame_.lightColor = light->color * light->intensity;
  } else {
    // The defaults are put back because frame_ persists and would otherwise keep the last light's
    // values.
    frame_.lightDirection = FrameData{}.lightDirection;
    frame_.lightColor = FrameData{}.lightColor;
  }
  // The order matters: the cameras size the views, the moved transforms update e.model, and the
  // last check may still ask for a rebuild, which reads both.
  UpdateCameras(frame_);
  ApplyTransformChanges();
  CheckEntries();
  if (structureDirty_) Rebuild();

  for (size_t v = 0; v < frame_.views.size(); ++v) {
    CameraView& view = frame_.views[v];
    // Lines follow their points, which change freely; there are few of them.
    view.lines.clear();
    for (int slot : lineSlots_) {
      const Entry& e = entries_[static_cast<size_t>(slot)];
      // The layer is read live here, as Rebuild skips line entries and does not refresh e.layer
      // for them.
      if (!(cullingMasks_[v] & (1u << (e.renderer->gameObject().layer() & 31)))) continue;
      LineItem item;
      for (Vector3 p : e.line->positions)
        item.points.push_back(e.line->useWorldSpace ? p : e.line->transform().TransformPoint(p));
      item.width = e.line->startWidth;
      item.color = e.line->startColor;
      item.material = e.line->sharedMaterial();
      if (const Material* m = item.material.get()) {
        item.main = LineTextureOf(*m, "_MainTex", "_MainScroll");
        item.noise = LineTextureOf(*m, "_Noise", "_NoiseScroll");
      }
      view.lines.push_back(std::move(item));
    }
    // Only this copy is sorted. Reordering transparent_ itself would break the indexes in refs_.
    view.transparent = transparent_[v];
    Vector3 eye = view.position;
    // Farthest first, so nearer surfaces blend over those behind them. Squared distances give the
    // same order without a root: 25 goes before 4.
    std::stable_sort(view.transparent.begin(), view.transparent.end(), [eye](const DrawItem& a, const DrawItem& b) {
      Vector3 pa = a.model.MultiplyPoint3x4({}), pb = b.model.MultiplyPoint3x4({});
      return (pa - eye).SqrMagnitude() > (pb - eye).SqrMagnitude();
    });
    view.particles.clear();
    for (ParticleSystem* ps : particles_)
      for (const auto& p : ps->particles()) {
        Color c = p.color;
        // Alpha fades linearly with age: age 1 of lifetime 4 keeps 0.75 of it. A lifetime of zero
        // or less counts as 1, which avoids dividing by zero.
        c.a *= 1.0f - p.age / (p.lifetime > 0 ? p.lifetime : 1.0f);
        view.particles.push_back({p.position, p.size, c});
      }
  }
  return frame_;
}

void RenderSystem::OnRender() { backend_->Render(Frame()); }

// Draws nothing but tracks which meshes are in use. Expired meshes are dropped on each call, while
// the items are scanned only when itemsVersion has moved. last_ points at the caller's frame, so
// it is valid only as long as that object.
void NullRenderBackend::Render(const FrameData& frame) {
  ++frames_;
  last_ = &frame;
  std::erase_if(resident_, [](const auto& r) { return r.second.expired(); });
  if (frame.itemsVersion == residentVersion_) return;
  residentVersion_ = frame.itemsVersion;
  for (const CameraView& v : frame.views)
    for (const auto* list : {&v.opaque, &v.transparent})
      for (const DrawItem& d : *list) resident_.try_emplace(d.mesh->id(), d.mesh);
}

}  // namespace engine
