#pragma once
// Joins the still mesh renderers under a root into a few meshes, one per look and area, so a
// scene of hundreds of small pieces draws in tens of calls. Software GL spends most of a frame's
// main-thread time per draw call; the joined meshes cost their vertices once instead.
//
// A renderer joins when nothing can move, hide or change it: it is enabled, its mesh is not
// dynamic, its material is opaque, and it and every object between it and the root are active,
// carry only inert components (options.inert; the renderers themselves count as inert) and are
// not kept by options.keep. Anything else stays as it was, with everything below it. A joined
// renderer is removed (its object, colliders and children stay); its triangles move into a new
// "StaticBatch" child of the root drawn with a copy of its material, white and vertex-coloured,
// its colour baked into the vertex colours. A mesh that spans many cells with many triangles
// (a fence round the level) is cut along the cells first. Far meshes join too: a batch switches
// to its pieces' far meshes at the farthest of their far distances.
#include <functional>

#include "engine/core/game_object.h"

namespace dl {
class Engine;
}

namespace dl {

struct StaticMergeOptions {
  // m: pieces join per square of the ground (x, z) of this side, so each batch can still be
  // culled when out of view.
  float cellSize = 64.0f;
  // True for a component that neither moves, hides nor changes its object (colliders, records).
  std::function<bool(const Component&)> inert;
  // True for an object the game looks up or changes: left alone, with everything below it.
  std::function<bool(const GameObject&)> keep;
};

struct StaticMergeReport {
  int renderersJoined = 0;
  int batches = 0;
};

// The root's own components and active flag do not matter: the batches are its children and
// follow it.
StaticMergeReport mergeStaticMeshes(Engine& engine, GameObject& root,
                                    const StaticMergeOptions& options = {});

}  // namespace dl
