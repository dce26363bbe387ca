#include "game/bike/skidmarks.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/wheel_collider.h"
#include "game/bike/wheel_skidmarks.h"

namespace game {

namespace {

bool finite(const dl::Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Below this the step between two sections has no usable side direction (m², of the cross
// product's squared length).
constexpr float kMinSide = 1e-12f;

}  // namespace

void Skidmarks::awake() {
  maxMarks = std::max(maxMarks, 1);
  skidmarks.assign(static_cast<size_t>(maxMarks), markSection{});
  auto* holder = gameObject().getComponent<dl::MeshRenderer>();
  if (!holder) return;
  if (!holder->mesh) holder->mesh = std::make_shared<dl::Mesh>();
  dl::Mesh& m = *holder->mesh;
  m.dynamic = true;
  // The whole ring's worth up front: a rebuild never allocates.
  const size_t vertices = 4 * static_cast<size_t>(maxMarks);
  m.vertices.reserve(vertices);
  m.normals.reserve(vertices);
  m.tangents.reserve(vertices);
  m.colors.reserve(vertices);
  m.uv.reserve(vertices);
  m.triangles.reserve(6 * static_cast<size_t>(maxMarks));
}

void Skidmarks::start() {
  // Sections are stored in world coordinates, so the mesh must be drawn at the origin.
  dl::Transform& t = transform();
  if (t.position() != dl::Vec3(0.0f)) t.setPosition(dl::Vec3(0.0f));
}

dl::Mesh* Skidmarks::mesh() const {
  auto* holder = gameObject().getComponent<dl::MeshRenderer>();
  return holder ? holder->mesh.get() : nullptr;
}

int32_t Skidmarks::AddSkidMark(const dl::Vec3& pos, const dl::Vec3& normal, float intensity,
                               int32_t lastIndex) {
  intensity = std::min(intensity, 1.0f);
  if (!(intensity >= 0.0f) || !finite(pos) || !finite(normal)) return -1;
  if (skidmarks.size() != static_cast<size_t>(maxMarks))
    skidmarks.assign(static_cast<size_t>(std::max(maxMarks, 1)), markSection{});
  const auto slot = [this](int32_t index) -> markSection& {
    return skidmarks[static_cast<size_t>(index % maxMarks)];
  };

  const dl::Vec3 centre = pos + normal * groundOffset;
  dl::Vec3 side{0.0f};
  if (lastIndex != -1) {
    if (lastIndex < 0 || lastIndex >= numMarks) return -1;  // not a section of this ring
    const dl::Vec3 cross = glm::cross(centre - slot(lastIndex).pos, normal);
    const float length2 = glm::dot(cross, cross);
    if (!(length2 > kMinSide)) return lastIndex;  // no step: nothing to lay yet
    side = cross / std::sqrt(length2);
  }

  markSection& c = slot(numMarks);
  c.pos = centre;
  c.normal = normal;
  c.intensity = intensity;
  c.lastIndex = lastIndex;
  if (lastIndex != -1) {
    markSection& l = slot(lastIndex);
    // Narrower where the mark is light: a slide's mark grows in from a point and thins out as
    // the slide ends, instead of starting and stopping square.
    const dl::Vec3 half = side * markWidth * (0.5f * std::sqrt(intensity));
    c.posl = c.pos + half;
    c.posr = c.pos - half;
    c.tangent = dl::Vec4(side, 1.0f);
    if (l.lastIndex == -1) {
      // The strip's first section takes its edges at the second one's position: the first
      // segment of every strip has no length.
      l.tangent = c.tangent;
      l.posl = c.pos + half;
      l.posr = c.pos - half;
    }
  }
  updated = true;
  return numMarks++;
}

void Skidmarks::writeSegment(dl::Mesh& m, size_t k, const markSection& c) {
  const markSection& l = skidmarks[static_cast<size_t>(c.lastIndex % maxMarks)];
  const size_t v = 4 * k;
  m.vertices[v] = l.posl;
  m.vertices[v + 1] = l.posr;
  m.vertices[v + 2] = c.posl;
  m.vertices[v + 3] = c.posr;
  m.normals[v] = m.normals[v + 1] = l.normal;
  m.normals[v + 2] = m.normals[v + 3] = c.normal;
  m.tangents[v] = m.tangents[v + 1] = l.tangent;
  m.tangents[v + 2] = m.tangents[v + 3] = c.tangent;
  m.colors[v] = m.colors[v + 1] = {0.0f, 0.0f, 0.0f, l.intensity};
  m.colors[v + 2] = m.colors[v + 3] = {0.0f, 0.0f, 0.0f, c.intensity};
  m.uv[v] = {0.0f, 0.0f};
  m.uv[v + 1] = {1.0f, 0.0f};
  m.uv[v + 2] = {0.0f, 1.0f};
  m.uv[v + 3] = {1.0f, 1.0f};
  const auto base = static_cast<uint32_t>(v);
  uint32_t* t = &m.triangles[6 * k];
  t[0] = base;
  t[1] = base + 2;
  t[2] = base + 1;
  t[3] = base + 2;
  t[4] = base + 3;
  t[5] = base + 1;
}

void Skidmarks::rebuildMesh() {
  dl::Mesh* m = mesh();
  if (!m) return;
  const int32_t filled = std::min(numMarks, maxMarks);
  const int32_t oldest = numMarks - maxMarks;  // a previous section at or below this is gone
  const auto drawn = [&](const markSection& s) {
    return s.lastIndex != -1 && s.lastIndex > oldest;
  };
  // Until the ring wraps nothing already in the mesh changes: the sections added since come
  // after it in ring order, and a strip's first section, whose edges the second one sets, is
  // never drawn as a segment's end. The mesh must still be as it was left.
  const bool append = meshMarks_ >= 0 && meshMarks_ <= numMarks && numMarks <= maxMarks &&
                      m->vertices.size() == 4 * static_cast<size_t>(segments_) &&
                      m->triangles.size() == 6 * static_cast<size_t>(segments_);
  const int32_t from = append ? meshMarks_ : 0;
  int32_t count = append ? segments_ : 0;
  for (int32_t i = from; i < filled; ++i)
    if (drawn(skidmarks[static_cast<size_t>(i)])) ++count;

  const size_t n = 4 * static_cast<size_t>(count);
  m->vertices.resize(n);
  m->normals.resize(n);
  m->tangents.resize(n);
  m->colors.resize(n);
  m->uv.resize(n);
  m->triangles.resize(6 * static_cast<size_t>(count));
  size_t k = append ? static_cast<size_t>(segments_) : 0;
  const size_t firstNew = k;
  for (int32_t i = from; i < filled; ++i) {
    const markSection& c = skidmarks[static_cast<size_t>(i)];
    if (drawn(c)) writeSegment(*m, k++, c);
  }
  segments_ = count;
  meshMarks_ = numMarks <= maxMarks ? numMarks : -1;
  if (firstNew == 0) {
    m->recalculateBounds();
  } else {
    for (size_t v = 4 * firstNew; v < n; ++v) {
      m->boundsMin = glm::min(m->boundsMin, m->vertices[v]);
      m->boundsMax = glm::max(m->boundsMax, m->vertices[v]);
    }
  }
  m->markChanged();
}

void Skidmarks::attachEmitters() {
  // The ride makes its bike's wheels when the bike is placed, after this builder's first frame,
  // and a switched bike brings its own.
  const std::vector<dl::WheelCollider*>& wheels = system<dl::PhysicsWorld>().wheels();
  equipped_.assign(wheels.begin(), wheels.end());
  for (dl::WheelCollider* w : wheels) {
    dl::GameObject& o = w->gameObject();
    if (o.getComponent<WheelSkidmarks>()) continue;
    auto& emitter = o.addComponent<WheelSkidmarks>();
    emitter.startSlipValue = emitterStartSlip;
    emitter.intensityPerSlip = emitterIntensityPerSlip;
  }
  skidmake = true;
}

void Skidmarks::lateFrameStep() {
  // Emitters go on the wheels that came since the last frame (the world's list of live wheels
  // is short; a wheel that went reads as empty).
  const std::vector<dl::WheelCollider*>& wheels = system<dl::PhysicsWorld>().wheels();
  bool same = skidmake && wheels.size() == equipped_.size();
  for (size_t i = 0; same && i < wheels.size(); ++i)
    same = equipped_[i].get() == wheels[i];
  if (!same) attachEmitters();
  if (!updated) return;
  updated = false;
  rebuildMesh();
}

}  // namespace game
