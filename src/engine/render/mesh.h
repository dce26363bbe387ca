#pragma once
// Triangle meshes, static or rewritten at run time (skid marks), and the components that draw
// them. Primitive builders live in primitives.h. Triangles wind clockwise seen from their front
// face; opaque materials are drawn one-sided, transparent ones from both sides.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vec.h"
#include "engine/render/material.h"

namespace dl {

struct Mesh {
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Vec4> tangents;
  std::vector<Color> colors;  // optional, one per vertex
  std::vector<Vec2> uv;
  std::vector<uint32_t> triangles;
  bool dynamic = false;  // rewritten often: streamed rather than kept
  // Bump after editing so the renderer uploads again.
  void markChanged() { ++version; }
  uint64_t version = 1;
  void recalculateNormals();
  void recalculateBounds();
  Vec3 boundsMin{0}, boundsMax{0};
};

using MeshPtr = std::shared_ptr<Mesh>;

class MeshRenderer : public Component {
 public:
  MeshPtr mesh;
  MaterialPtr material;
  bool castShadows = true;
  // The same shape with fewer faces, drawn once the mesh's bounds are farther than farDistance
  // (m) from the camera: far away a face covers less than a pixel, and software GL pays for
  // every vertex on the main thread. Null: mesh at every distance.
  MeshPtr farMesh;
  float farDistance = 0;  // m
  // Gives this renderer a private copy of its material (so a colour change stays local).
  Material& ownMaterial();

 private:
  std::weak_ptr<Material> ownedMaterial_;  // the copy ownMaterial() made
};

}  // namespace dl
