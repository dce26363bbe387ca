/*
 * Keeps a constant table of colour sets and hands out references to its rows, which stay valid for
 * the whole run, so callers need no copy.
 */
#include "game/scenes/rider_looks.h"

namespace game {

namespace {
// Bold helmets that read against the sky and the dirt from the follow camera.
const RiderLook kLooks[kRiderLookCount] = {
    {{0.95f, 0.85f, 0.1f, 1},
     {0.1f, 0.1f, 0.12f, 1},
     {0.15f, 0.15f, 0.15f, 1},
     {0.1f, 0.1f, 0.1f, 1},
     {0.85f, 0.65f, 0.5f, 1},
     {0.15f, 0.3f, 0.75f, 1}},
    {{0.9f, 0.15f, 0.1f, 1},
     {0.2f, 0.35f, 0.5f, 1},
     {0.9f, 0.9f, 0.9f, 1},
     {0.9f, 0.9f, 0.9f, 1},
     {0.6f, 0.42f, 0.3f, 1},
     {0.1f, 0.1f, 0.12f, 1}},
    {{0.95f, 0.95f, 0.95f, 1},
     {0.05f, 0.05f, 0.05f, 1},
     {0.2f, 0.6f, 0.2f, 1},
     {0.2f, 0.2f, 0.2f, 1},
     {0.95f, 0.78f, 0.65f, 1},
     {0.2f, 0.6f, 0.25f, 1}},
    {{0.55f, 0.2f, 0.8f, 1},
     {0.9f, 0.6f, 0.1f, 1},
     {0.95f, 0.55f, 0.1f, 1},
     {0.3f, 0.15f, 0.05f, 1},
     {0.4f, 0.28f, 0.2f, 1},
     {0.95f, 0.5f, 0.1f, 1}},
};
}  // namespace

const RiderLook& riderLook(int index) {
  int i = index % kRiderLookCount;
  // In C++ the remainder keeps the sign of the left operand: -1 % 4 is -1, which this lifts to 3,
  // while 5 already gives 1.
  if (i < 0) i += kRiderLookCount;
  return kLooks[i];
}

}  // namespace game
