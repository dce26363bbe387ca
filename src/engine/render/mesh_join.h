#pragma once
// Many meshes as one: each piece's vertices moved by its placement, its tint multiplied into
// its vertex colours, its triangles kept as they are. Drawing the joined mesh with a white
// vertex-coloured material looks like drawing every piece with its own colour.
#include <vector>

#include "engine/math/vec.h"
#include "engine/render/mesh.h"

namespace dl {

struct MeshPiece {
  const Mesh* mesh = nullptr;
  Mat4 placement{1};  // the piece's space to the joined mesh's space
  Color tint = Color::white();
  // False when the piece's material ignored its vertex colours: they are left out, as it did.
  bool vertexColors = true;
};

// Normals follow the placement as the lit shader turns them (cofactor, mirrored when the
// placement mirrors). Triangles with indices past their mesh's vertices are dropped. Tangents
// are kept only when every piece has them.
MeshPtr joinMeshes(const std::vector<MeshPiece>& pieces);

}  // namespace dl
