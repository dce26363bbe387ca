#pragma once
// Builders of the game's basic shapes, centred on the origin, with normals, uvs, tangents and
// bounds. Triangles wind clockwise seen from outside (the front faces).
#include "engine/render/mesh.h"

namespace dl {

// An axis-aligned box; each face maps the whole texture.
MeshPtr makeBox(const Vec3& size = Vec3(1));
// A ramp inside the box of `size`: a flat bottom, a vertical back at +z, and a slope rising from
// the bottom front edge (-z) to the top back edge.
MeshPtr makeWedge(const Vec3& size = Vec3(1));
// Upright (along y), with flat caps.
MeshPtr makeCylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
// Upright; `height` is the whole length including both half-spheres (at least 2 × radius).
// `rings` is the number of latitude bands of the two half-spheres together (even).
MeshPtr makeCapsule(float radius = 0.5f, float height = 2.0f, int segments = 16, int rings = 8);
// A flat grid on the xz plane facing up, `subdivisions` cells per side.
MeshPtr makePlane(const Vec2& size = Vec2(10), int subdivisions = 1);
MeshPtr makeSphere(float radius = 0.5f, int segments = 24, int rings = 16);

// Fills mesh.tangents from its normals and uvs (w = ±1 gives the bitangent's side).
void computeTangents(Mesh& mesh);

}  // namespace dl
