#pragma once
// Meshes of level pieces. Boxes and wedges get texture coordinates in metres, projected along
// each face's main axis, so textures keep their size on pieces of any size. Shapes are shared
// per size.
#include "engine/render/mesh.h"

namespace game {

dl::MeshPtr tiledBox(const dl::Vec3& size);
dl::MeshPtr tiledWedge(const dl::Vec3& size);  // rises from -z (bottom) to +z (top), as makeWedge
dl::MeshPtr cylinderMesh(float radius, float height);
dl::MeshPtr sphereMesh(float radius);

// The coarser form of a round shape made above, for far away (null for the others).
dl::MeshPtr farMeshOf(const dl::MeshPtr& mesh);
// m from the camera beyond which level pieces take their far meshes: a tree's crown there is a
// few tens of pixels across, where the coarse facets do not show.
inline constexpr float kFarMeshDistance = 150.0f;

// Replaces the mesh's texture coordinates by planar ones in metres.
void useMetreUVs(dl::Mesh& mesh);

// Many small parts drawn as one mesh (fence posts, crowds, ramp stripes). Parts are placed by
// a local pose; a colour, when given, goes into the vertex colours.
class MeshBuilder {
 public:
  void add(const dl::Mesh& part, const dl::Vec3& position, const dl::Quat& rotation = {1, 0, 0, 0},
           const dl::Color& color = dl::Color::white());
  void addBox(const dl::Vec3& size, const dl::Vec3& position,
              const dl::Quat& rotation = {1, 0, 0, 0}, const dl::Color& color = dl::Color::white());
  bool empty() const { return mesh_->vertices.empty(); }
  dl::MeshPtr finish();

 private:
  dl::MeshPtr mesh_ = std::make_shared<dl::Mesh>();
};

}  // namespace game
