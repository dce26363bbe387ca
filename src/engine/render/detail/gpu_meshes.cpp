/*
 * Keeps a GL copy of each mesh, keyed by the mesh's address and checked against a weak pointer and
 * a version number. get() is the way in: it finds or creates the entry, calls upload() when the
 * version differs and hands back the buffers to draw. bindMeshInstances() then joins those buffers
 * to a range of per-instance data. collect() frees the entries whose mesh has gone.
 */
#include "engine/render/detail/gpu_meshes.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/detail/gl_vertex_array.h"

namespace dl {
namespace {

struct PackedVertex {
  float position[3];
  float normal[3];
  float uv[2];
  uint8_t color[4];
};
// The attribute offsets in upload() (0, 12, 24 and 32) rely on there being no padding.
static_assert(sizeof(PackedVertex) == 36);

uint8_t toByte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

void deleteMesh(GpuMesh& gpu) {
  glDeleteVertexArrays(1, &gpu.vao);
  glDeleteBuffers(1, &gpu.vertexBuffer);
  glDeleteBuffers(1, &gpu.indexBuffer);
}

}  // namespace

GpuMeshCache::~GpuMeshCache() {
  if (!life_.alive()) return;
  for (auto& [key, gpu] : entries_)
    deleteMesh(gpu);
}

// The returned pointer survives later get() calls, because unordered_map does not move its
// elements, but not a collect() that erases the entry.
GpuMesh* GpuMeshCache::get(const MeshPtr& mesh) {
  // upload() reads vertices[0] for its bounds, so an empty mesh has to be turned away here.
  if (!mesh || mesh->vertices.empty() || mesh->triangles.size() < 3) return nullptr;
  GpuMesh& gpu = entries_[mesh.get()];
  if (gpu.source.lock() != mesh) {  // new, or a new mesh at a freed mesh's address
    gpu.source = mesh;
    gpu.version = 0;
  }
  if (gpu.version != mesh->version) upload(gpu, *mesh);
  // A mesh whose triangles were all dropped stays cached with no indices, so it gives null without
  // a new upload until its version changes.
  return gpu.indexCount > 0 ? &gpu : nullptr;
}

void GpuMeshCache::upload(GpuMesh& gpu, const Mesh& mesh) {
  size_t count = mesh.vertices.size();
  std::vector<PackedVertex> packed(count);
  Vec3 lo = mesh.vertices[0], hi = mesh.vertices[0];
  for (size_t i = 0; i < count; ++i) {
    const Vec3& p = mesh.vertices[i];
    // Attribute lists may be shorter than the vertex list: the rest get an up normal, a zero uv
    // and white.
    Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : kVecUp;
    Vec2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vec2(0);
    Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::white();
    packed[i] = {{p.x, p.y, p.z},
                 {n.x, n.y, n.z},
                 {uv.x, uv.y},
                 {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}};
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Indices past the vertex list would read outside the buffer: drop those triangles.
  std::vector<uint32_t> indices;
  indices.reserve(mesh.triangles.size());
  // Leftover indices are ignored: 7 indices make two triangles.
  for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
    uint32_t a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
    if (a < count && b < count && c < count) indices.insert(indices.end(), {a, b, c});
  }
  // The sphere is centred on the bounding box with half its diagonal as radius. A box from (0, 0,
  // 0) to (2, 2, 1) has a diagonal of 3, hence a radius of 1.5.
  gpu.centre = (lo + hi) * 0.5f;
  gpu.radius = glm::length(hi - lo) * 0.5f;
  gpu.indexCount = static_cast<int>(indices.size());

  bool fresh = gpu.vao == 0;
  if (fresh) {
    GlVertexArray array = createGlVertexArray(
        sizeof(PackedVertex), {{0, 3, 0}, {1, 3, 12}, {2, 2, 24}, {3, 4, 32, true}}, true);
    gpu.vao = array.vao, gpu.vertexBuffer = array.vertexBuffer, gpu.indexBuffer = array.indexBuffer;
    // The instance attributes (model matrix, colour, extras) point into the shared instance
    // buffer at draw time (bindMeshInstances).
    for (unsigned loc = 4; loc <= 9; ++loc) {
      glEnableVertexAttribArray(loc);
      glVertexAttribDivisor(loc, 1);
    }
  }
  GLenum usage = mesh.dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(PackedVertex)),
               packed.data(), usage);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(),
               usage);
  // Unbinding keeps a later index buffer binding from being recorded in this mesh's array.
  glBindVertexArray(0);
  gpu.version = mesh.version;
  ++uploads_;
}

void GpuMeshCache::collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.source.expired()) {
      deleteMesh(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void bindMeshInstances(const GpuMesh& mesh, unsigned instanceBuffer, size_t byteOffset) {
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  // The pointers are set again for each batch because GL 3.3 draws have no base instance; an
  // instance takes 96 bytes, so a batch starting at instance 10 passes offset 960.
  setGlAttributes(sizeof(InstanceData),
                  {{4, 4, 0}, {5, 4, 16}, {6, 4, 32}, {7, 4, 48}, {8, 4, 64}, {9, 4, 80}},
                  byteOffset, true);
}

}  // namespace dl
