/*
 * Joins a built level's still meshes by giving mergeStaticMeshes two tests: which components may
 * be disregarded, and which tagged objects must stay separate.
 */
#include "game/level/level_static_merge.h"

#include "engine/physics/collider.h"
#include "game/level/level_tags.h"

namespace game {

dl::StaticMergeReport mergeLevelStatics(dl::Engine& engine, const BuiltLevel& built) {
  if (!built.root) return {};
  dl::StaticMergeOptions options;
  options.inert = [](const dl::Component& c) { return dynamic_cast<const dl::Collider*>(&c); };
  // Checkpoint and start tags are tested separately because kTriggerTags does not hold them.
  options.keep = [](const dl::GameObject& o) {
    const std::string& tag = o.tag();
    return level_names::contains(level_names::kTriggerTags, tag) ||
           tag == level_names::kCheckPoint || tag == level_names::kStartPoint;
  };
  return dl::mergeStaticMeshes(engine, *built.root, options);
}

}  // namespace game
