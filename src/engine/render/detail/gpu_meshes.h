#pragma once
// Meshes on the GPU: one vertex array per mesh, uploaded once, or again whenever the mesh's
// version changes (dynamic meshes are streamed). Per-object data (model matrix, colour) comes
// from a shared instance buffer, so identical meshes draw in one call.
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "engine/render/gl_context.h"
#include "engine/render/mesh.h"

namespace dl {

// One drawn copy of a mesh, as the shaders read it (attribute locations 4 to 9).
struct InstanceData {
  Mat4 model;
  Vec4 color;
  Vec4 extra;  // x: emission, y: haze (the share of the fog density it takes)
};

struct GpuMesh {
  unsigned vao = 0, vertexBuffer = 0, indexBuffer = 0;
  int indexCount = 0;
  uint64_t version = 0;
  Vec3 centre{0};  // bounding sphere in mesh space
  float radius = 0;
  std::weak_ptr<Mesh> source;
};

class GpuMeshCache {
 public:
  GpuMeshCache() = default;
  ~GpuMeshCache();
  GpuMeshCache(const GpuMeshCache&) = delete;

  // The mesh ready to draw, or null when it has no triangles.
  GpuMesh* get(const MeshPtr& mesh);
  void collect();
  int uploads() const { return uploads_; }

 private:
  void upload(GpuMesh& gpu, const Mesh& mesh);
  std::unordered_map<const Mesh*, GpuMesh> entries_;
  int uploads_ = 0;
  GlLifetime life_;
};

// Points the mesh's instance attributes at `byteOffset` of `instanceBuffer` and leaves the
// mesh's vertex array bound.
void bindMeshInstances(const GpuMesh& mesh, unsigned instanceBuffer, size_t byteOffset);

}  // namespace dl
