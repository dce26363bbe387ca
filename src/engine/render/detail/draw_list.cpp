/*
 * Sorts a frame's DrawItems so that those able to share a draw stand side by side, then cuts the
 * list into runs. A run holds indices rather than items, so the list must keep its order from the
 * cut until the runs are drawn. Opaque items are sorted, cut by batchRuns and only then reordered
 * run by run.
 */
#include "engine/render/detail/draw_list.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace dl {
namespace {

// A material field that the draw sets as a uniform has to be in this key, or a whole run would
// take its first item's value.
auto stateKey(const DrawItem& d) {
  const Material& m = *d.material;
  return std::make_tuple(d.mesh, m.mainTexture.get(), m.textureOffset.x, m.textureOffset.y,
                         m.textureScale.x, m.textureScale.y, m.unlit, m.vertexColors, m.transparent,
                         m.water, m.farScenery);
}

}  // namespace

bool sameBatch(const DrawItem& a, const DrawItem& b) {
  return stateKey(a) == stateKey(b);
}

void sortForBatching(std::vector<DrawItem>& items) {
  std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
    auto ka = stateKey(a), kb = stateKey(b);
    return ka < kb || (ka == kb && a.distance2 < b.distance2);
  });
}

void orderNearFirst(std::vector<DrawRun>& runs, const std::vector<DrawItem>& items) {
  // Distance to the far side of the sphere: a rock at 10 m with radius 1 gives 11, ground at 5 m
  // with radius 500 gives 505, so the rock goes first.
  auto reach = [&](const DrawRun& r) {
    float best = std::numeric_limits<float>::max();
    for (size_t i = r.first; i < r.first + r.count; ++i)
      best = std::min(best, std::sqrt(items[i].distance2) + items[i].radius);
    return best;
  };
  std::vector<std::pair<float, DrawRun>> keyed;
  for (const DrawRun& r : runs)
    keyed.push_back({reach(r), r});
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < runs.size(); ++i)
    runs[i] = keyed[i].second;
}

void sortBackToFront(std::vector<DrawItem>& items) {
  // Stable, so items at equal distance keep their incoming order and don't swap between frames.
  std::stable_sort(items.begin(), items.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.distance2 > b.distance2; });
}

template <class Same>
std::vector<DrawRun> runsOf(const std::vector<DrawItem>& items, Same same) {
  std::vector<DrawRun> runs;
  for (size_t i = 0; i < items.size(); ++i) {
    // Only neighbours merge: meshes A A B A give runs {0,2}, {2,1} and {3,1}, hence the sort
    // beforehand.
    if (!runs.empty() && same(items[runs.back().first], items[i]))
      ++runs.back().count;
    else
      runs.push_back({i, 1});
  }
  return runs;
}

std::vector<DrawRun> batchRuns(const std::vector<DrawItem>& items) {
  return runsOf(items, sameBatch);
}

void sortByMesh(std::vector<DrawItem>& items) {
  std::sort(items.begin(), items.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.mesh < b.mesh; });
}

std::vector<DrawRun> meshRuns(const std::vector<DrawItem>& items) {
  return runsOf(items, [](const DrawItem& a, const DrawItem& b) { return a.mesh == b.mesh; });
}

}  // namespace dl
