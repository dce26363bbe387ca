#pragma once
// What a frame draws, as a flat list, and how it is grouped: items that share a mesh and all of
// the material but its colour and emission become one instanced draw call.
#include <cstddef>
#include <vector>

#include "engine/render/detail/gpu_meshes.h"
#include "engine/render/material.h"

namespace dl {

struct DrawItem {
  const GpuMesh* mesh = nullptr;
  const Material* material = nullptr;
  InstanceData instance;
  Vec3 centre{0};  // world bounding sphere
  float radius = 0;
  float distance2 = 0;  // squared distance of the centre from the camera
  bool castShadows = true;
};

struct DrawRun {
  size_t first = 0, count = 0;
};

// True when b can be drawn in the same instanced call as a.
bool sameBatch(const DrawItem& a, const DrawItem& b);
// Opaque geometry: grouped by mesh and material state, nearest first within a group.
void sortForBatching(std::vector<DrawItem>& items);
// Transparent geometry: farthest first, so nearer surfaces blend over farther ones.
void sortBackToFront(std::vector<DrawItem>& items);
// Consecutive items that share a batch, as runs.
std::vector<DrawRun> batchRuns(const std::vector<DrawItem>& items);
// Orders opaque runs so that the one whose nearest item ends nearest comes first: small things
// in front go before the big ground behind them, whose hidden pixels the depth test then
// rejects before they are shaded.
void orderNearFirst(std::vector<DrawRun>& runs, const std::vector<DrawItem>& items);
// Shadow casters only need the same mesh to share a draw.
void sortByMesh(std::vector<DrawItem>& items);
std::vector<DrawRun> meshRuns(const std::vector<DrawItem>& items);

}  // namespace dl
