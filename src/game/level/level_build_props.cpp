// Breakable props (pieces with bodies that stay still until a bike drives in) and doors that
// swing open in front of the rider.
#include <algorithm>

#include "engine/anim/animation.h"
#include "engine/math/rotation.h"
#include "engine/physics/rigid_body.h"
#include "game/gameplay/distructable.h"
#include "game/level/level_build_parts.h"
#include "game/level/level_meshes.h"
#include "game/level/level_tags.h"
#include "game/level/track_look.h"

namespace game::level_build {
namespace {

constexpr float kPropMargin = 0.6f;  // m the prop's volume reaches beyond its pieces
constexpr float kPanelThickness = 0.3f;
constexpr float kDoorMass = 300.0f;

void prop(Context& c, size_t index, const BreakableProp& p) {
  dl::GameObject& o =
      object(c, "Breakable " + std::to_string(index), p.position, dl::Euler(0, p.yaw, 0));
  // The bounds start inside out, so the first piece sets both. One piece of size 1 at offset (0,
  // 0.5, 0) gives lo (-0.5, 0, -0.5) and hi (0.5, 1, 0.5), hence a volume 2.2 on each side centred
  // on the piece.
  dl::Vec3 lo(1e9f), hi(-1e9f);
  for (size_t j = 0; j < p.pieces.size(); ++j) {
    const PropPiece& piece = p.pieces[j];
    lo = glm::min(lo, piece.offset - piece.size * 0.5f);
    hi = glm::max(hi, piece.offset + piece.size * 0.5f);
    dl::GameObject& q = shownBox(c, o.transform(), "Piece " + std::to_string(j), piece.offset,
                                 piece.size, track_look::material(piece.look));
    solid(q, piece.size);
    auto& body = q.addComponent<dl::RigidBody>();
    body.setMass(piece.mass.value_or(1.0f));
    body.setKinematic(true);
  }
  // Without pieces the bounds are still inside out and would give the volume a huge negative size,
  // so the object stays bare.
  if (p.pieces.empty()) return;
  trigger(o, hi - lo + dl::Vec3(2 * kPropMargin), (lo + hi) * 0.5f);
  o.addComponent<Distructable>();
}

// The hinge sits at the left post; the panel swings away from the rider.
void door(Context& c, size_t index, const Door& d) {
  dl::Quat turn = dl::Euler(0, d.yaw, 0);
  const dl::MaterialPtr frame = track_look::material("metal");
  dl::GameObject& gate = object(c, "DoorFrame " + std::to_string(index), d.position, turn);
  for (float side : {-1.0f, 1.0f}) {
    // For a width of 4 the post centres are at 2.3 and their inner faces at 2, exactly the edges
    // of the opening. The extra metre of height carries the lintel, whose top is level with
    // theirs.
    dl::GameObject& post = shownBox(c, gate.transform(), "Post",
                                    {side * (d.width * 0.5f + 0.3f), d.height * 0.5f + 0.5f, 0},
                                    {0.6f, d.height + 1.0f, 0.6f}, frame);
    solid(post, {0.6f, d.height + 1.0f, 0.6f});
  }
  shownBox(c, gate.transform(), "Lintel", {0, d.height + 0.75f, 0}, {d.width + 1.2f, 0.5f, 0.6f},
           frame);

  // The hinge hangs on the level root, not on the frame, so its offset has to be turned by the
  // door's yaw here. The panel is then set half a width along from it, which closes the opening
  // and makes it turn about its edge.
  dl::GameObject& hinge = object(c, "Door " + std::to_string(index),
                                 d.position + turn * dl::Vec3(-d.width * 0.5f, 0, 0), turn);
  auto& swing = hinge.addComponent<dl::Animation>();
  // Position and scale are the same in both keys, so only the yaw changes, from 0 to minus the
  // swing over d.time.
  swing.keys = {{0, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
                {d.time, {0, 0, 0}, {0, -d.swing, 0}, {1, 1, 1}}};
  swing.setEnabled(false);  // the "door" volume starts it

  dl::Vec3 panelSize{d.width, d.height, kPanelThickness};
  dl::GameObject& panel =
      shownBox(c, hinge.transform(), "Panel", {d.width * 0.5f, d.height * 0.5f, 0}, panelSize,
               track_look::material("crate"));
  solid(panel, panelSize);
  auto& body = panel.addComponent<dl::RigidBody>();
  body.setMass(kDoorMass);
  body.setKinematic(true);  // moved by the swing only

  // Half a width along x brings the volume from the hinge back to the middle of the opening. With
  // a trigger distance of 10 and its depth of 3 it spans 8.5 to 11.5 m before the closed door. As
  // a child of the hinge it turns along with the panel.
  dl::GameObject& v =
      object(c, "DoorVolume " + std::to_string(index),
             {d.width * 0.5f, d.height * 0.5f, -d.triggerDistance}, kNoTurn, &hinge.transform());
  v.setTag(std::string(level_names::kDoor));
  trigger(v, {d.width, d.height, 3.0f});
}

}  // namespace

void buildProps(Context& c) {
  for (size_t i = 0; i < c.level.props.size(); ++i)
    prop(c, i, c.level.props[i]);
  for (size_t i = 0; i < c.level.doors.size(); ++i)
    door(c, i, c.level.doors[i]);
}

}  // namespace game::level_build
