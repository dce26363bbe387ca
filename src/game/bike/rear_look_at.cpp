#include "game/bike/rear_look_at.h"

#include "engine/math/rotation.h"
#include "game/bike/bike_require.h"

namespace game {

void RearLookAt::frameStep() {
  guarded("RearLookAt", "frame step", [&] {
    dl::Transform& t = transform();
    const dl::Vec3 look =
        position + t.localPosition() - need(target, "target").transform().localPosition();
    // A zero direction has no rotation to look along: keep the last one.
    if (glm::dot(look, look) > 1e-12f) t.setLocalRotation(dl::LookRotation(look, dl::kVecUp));
  });
}

}  // namespace game
