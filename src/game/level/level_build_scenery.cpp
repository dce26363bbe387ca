// Scenery: the start gate and the decor of the file (cones, flags, banners, tyre stacks, hay
// bales, trees, gates, light towers, grandstands, arrow boards). Only what a bike can reach has a
// collider, tagged "Untagged" so that brushing it does not throw the rider.
#include <cmath>

#include "engine/math/rotation.h"
#include "game/level/level_build_parts.h"
#include "game/level/level_geometry.h"
#include "game/level/level_meshes.h"
#include "game/level/track_look.h"

namespace game::level_build {
namespace {

// A factor above 1 brightens and nothing is clamped; alpha is kept.
dl::Color tinted(const dl::Color& c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}

// White in a decor entry means that no colour was chosen, so most callers put their own default in
// its place. Alpha is not looked at.
bool isWhite(const dl::Color& c) {
  return c.r >= 1 && c.g >= 1 && c.b >= 1;
}

void cone(Context& c, dl::GameObject& o, float s) {
  dl::GameObject& body = object(c, "Cone", {0, 0.35f * s, 0}, kNoTurn, &o.transform());
  look(body, cylinderMesh(0.22f * s, 0.7f * s), track_look::plain({1.0f, 0.45f, 0.05f, 1}));
  // A child of the body, so the height counts from the cone's middle: 0.45 m above the ground at
  // scale 1. The slightly larger radius keeps the band outside the body's surface.
  dl::GameObject& band = object(c, "Band", {0, 0.1f * s, 0}, kNoTurn, &body.transform());
  look(band, cylinderMesh(0.23f * s, 0.12f * s), track_look::plain({1, 1, 1, 1}));
  shownBox(c, o.transform(), "Foot", {0, 0.03f * s, 0}, dl::Vec3(0.55f, 0.06f, 0.55f) * s,
           track_look::plain({1.0f, 0.45f, 0.05f, 1}));
}

void flag(Context& c, dl::GameObject& o, float s, const dl::Color& color) {
  dl::Color cloth = isWhite(color) ? dl::Color{0.9f, 0.1f, 0.1f, 1} : color;
  dl::GameObject& pole = object(c, "Pole", {0, 2.5f * s, 0}, kNoTurn, &o.transform());
  look(pole, cylinderMesh(0.05f * s, 5.0f * s), track_look::material("metal"));
  // The cloth is 1.4 wide about 0.75, so it begins at 0.05, just on the pole's surface.
  shownBox(c, o.transform(), "Cloth", dl::Vec3(0.75f, 4.4f, 0) * s, dl::Vec3(1.4f, 0.9f, 0.03f) * s,
           track_look::plain(cloth));
}

void banner(Context& c, dl::GameObject& o, float s, const dl::Color& color) {
  for (float side : {-1.0f, 1.0f}) {
    dl::GameObject& pole =
        object(c, "Pole", dl::Vec3(side * 2.6f, 1.5f, 0) * s, kNoTurn, &o.transform());
    look(pole, cylinderMesh(0.06f * s, 3.0f * s), track_look::material("metal"));
  }
  dl::MaterialPtr board =
      isWhite(color) ? track_look::material("redwhite") : track_look::plain(color);
  shownBox(c, o.transform(), "Board", dl::Vec3(0, 2.2f, 0) * s, dl::Vec3(5.0f, 1.2f, 0.08f) * s,
           board);
  // Slightly thicker than the board, so the trim shows in front of the board's lower edge instead
  // of flickering in the same plane.
  shownBox(c, o.transform(), "Trim", dl::Vec3(0, 1.55f, 0) * s, dl::Vec3(5.0f, 0.12f, 0.1f) * s,
           track_look::plain({0.1f, 0.1f, 0.1f, 1}));
}

void tyres(Context& c, dl::GameObject& o, float s, const dl::Color& color) {
  dl::Color rubber{0.08f, 0.08f, 0.08f, 1};
  for (int i = 0; i < 3; ++i) {
    // Centres at 0.16, 0.48 and 0.80 with tyres 0.3 high leave thin gaps that set the tyres apart.
    // Only the middle one takes the decor's colour.
    dl::GameObject& t =
        object(c, "Tyre", dl::Vec3(0, 0.16f + 0.32f * i, 0) * s, kNoTurn, &o.transform());
    look(t, cylinderMesh(0.45f * s, 0.3f * s),
         track_look::plain(i == 1 && !isWhite(color) ? color : rubber));
  }
  o.setTag("Untagged");
  solid(o, dl::Vec3(0.9f, 0.96f, 0.9f) * s, dl::Vec3(0, 0.48f, 0) * s);
}

void hay(Context& c, dl::GameObject& o, float s) {
  // One size serves both the look and the collider, so the two cannot drift apart; lifting both by
  // half the height rests them on the ground.
  dl::Vec3 size = dl::Vec3(2.2f, 0.9f, 1.2f) * s;
  shownBox(c, o.transform(), "Bale", {0, size.y * 0.5f, 0}, size,
           track_look::plain({0.86f, 0.72f, 0.32f, 1}));
  o.setTag("Untagged");
  solid(o, size, {0, size.y * 0.5f, 0});
}

void tree(Context& c, dl::GameObject& o, float s, const dl::Color& color) {
  dl::Color leaves = isWhite(color) ? dl::Color{0.2f, 0.5f, 0.18f, 1} : color;
  dl::GameObject& trunk = object(c, "Trunk", {0, 1.6f * s, 0}, kNoTurn, &o.transform());
  look(trunk, cylinderMesh(0.25f * s, 3.2f * s), track_look::plain({0.4f, 0.26f, 0.14f, 1}));
  dl::GameObject& crown = object(c, "Crown", {0, 4.2f * s, 0}, kNoTurn, &o.transform());
  look(crown, sphereMesh(2.0f * s), track_look::plain(leaves));
  dl::GameObject& top = object(c, "Crown", {0.6f * s, 5.4f * s, 0.3f * s}, kNoTurn, &o.transform());
  look(top, sphereMesh(1.3f * s), track_look::plain(tinted(leaves, 1.15f)));
  o.setTag("Untagged");
  // Only the trunk is solid, as a box as wide as the trunk's diameter; the crowns can be ridden
  // through.
  solid(o, dl::Vec3(0.5f, 3.2f, 0.5f) * s, dl::Vec3(0, 1.6f, 0) * s);
}

void tower(Context& c, dl::GameObject& o, float s) {
  // The height already holds the scale, which is why the legs below scale only their x and z by
  // it.
  float h = 12.0f * s;
  MeshBuilder frame;
  for (float x : {-1.0f, 1.0f})
    for (float z : {-1.0f, 1.0f})
      frame.addBox(dl::Vec3(0.2f, h, 0.2f) * dl::Vec3(s, 1, s), dl::Vec3(x * s, h * 0.5f, z * s));
  // Cross frames start at 2 and repeat every 3 units of scale: at scale 1 they sit at 2, 5, 8 and
  // 11 m under a 12 m top.
  for (float y = 2.0f * s; y < h; y += 3.0f * s)
    frame.addBox(dl::Vec3(2.2f, 0.12f, 2.2f) * s, {0, y, 0});
  dl::GameObject& f = object(c, "Frame", {0, 0, 0}, kNoTurn, &o.transform());
  look(f, frame.finish(), track_look::material("metal"));
  shownBox(c, o.transform(), "Lamps", {0, h + 0.6f * s, 0}, dl::Vec3(3.0f, 1.2f, 0.4f) * s,
           track_look::plain({1.0f, 0.97f, 0.85f, 1}, 2.0f));
}

void stand(Context& c, dl::GameObject& o, float s, const dl::Color& color) {
  const int rows = 4;
  const float length = 16.0f * s;
  MeshBuilder steps, crowd;
  const dl::Color shirts[] = {{0.9f, 0.2f, 0.2f, 1},  {0.2f, 0.4f, 0.9f, 1},
                              {1.0f, 0.85f, 0.2f, 1}, {0.95f, 0.95f, 0.95f, 1},
                              {0.2f, 0.7f, 0.3f, 1},  color};
  // Runs on across the rows. As 7 leaves 1 when divided by 6, each neighbour in a row wears the
  // next of the six shirts, the last being the decor's own colour.
  int k = 0;
  for (int r = 0; r < rows; ++r) {
    // Each step is a full block from the ground up, one unit farther back than the one before: row
    // 0 is 0.6 high at z 0, row 3 is 2.4 high at z 3. The spectators stand on its top.
    float y = (0.6f + 0.6f * r) * s, z = (1.0f * r) * s;
    steps.addBox({length, y, 1.0f * s}, {0, y * 0.5f, z});
    for (float x = -length * 0.5f + 0.5f * s; x < length * 0.5f; x += 0.7f * s)
      crowd.addBox(dl::Vec3(0.45f, 0.7f, 0.35f) * s, {x, y + 0.35f * s, z}, kNoTurn,
                   shirts[(k++ * 7 + r) % 6]);
  }
  dl::GameObject& st = object(c, "Steps", {0, 0, 0}, kNoTurn, &o.transform());
  look(st, steps.finish(), track_look::material("concrete"));
  dl::GameObject& cr = object(c, "Crowd", {0, 0, 0}, kNoTurn, &o.transform());
  look(cr, crowd.finish(), track_look::material("crowd"));
  shownBox(c, o.transform(), "Roof", dl::Vec3(0, 4.6f, 1.8f) * s, dl::Vec3(16.4f, 0.2f, 5.0f) * s,
           track_look::material("redwhite"));
  // The pillars stand at z 3.9, behind the last step, whose back is at 3.5, so they do not cut
  // through the crowd.
  for (float x : {-8.0f, 8.0f})
    shownBox(c, o.transform(), "Pillar", dl::Vec3(x, 2.3f, 3.9f) * s,
             dl::Vec3(0.25f, 4.6f, 0.25f) * s, track_look::material("metal"));
}

// An arrow board before a bend: three black chevrons on yellow, on two posts. Seen from the
// side its heading comes from they point right; turned round (yaw + 180) they point left.
void arrow(Context& c, dl::GameObject& o, float s) {
  const dl::Color yellow{1.0f, 0.8f, 0.1f, 1}, black{0.06f, 0.06f, 0.07f, 1};
  MeshBuilder board;
  board.addBox(dl::Vec3(3.6f, 1.2f, 0.08f) * s, dl::Vec3(0, 1.9f, 0) * s, kNoTurn, yellow);
  // Two strokes tilted 45 degrees opposite ways meet at their +x ends to form a chevron's tip.
  // They are thicker than the board, so they stand out on both of its faces.
  for (float x : {-1.0f, 0.0f, 1.0f})
    for (float side : {-1.0f, 1.0f})
      board.addBox(dl::Vec3(0.55f, 0.16f, 0.12f) * s,
                   dl::Vec3(x - 0.16f, 1.9f + side * 0.2f, 0) * s, dl::Euler(0, 0, -side * 45.0f),
                   black);
  for (float x : {-1.5f, 1.5f})
    board.addBox(dl::Vec3(0.12f, 1.4f, 0.12f) * s, dl::Vec3(x, 0.7f, 0) * s, kNoTurn,
                 {0.3f, 0.3f, 0.32f, 1});
  dl::GameObject& b = object(c, "Board", {0, 0, 0}, kNoTurn, &o.transform());
  auto paint = std::make_shared<dl::Material>();
  paint->name = "ArrowBoard";
  // Board, chevrons and posts share one mesh, and their colours exist only in its vertices.
  paint->vertexColors = true;
  paint->emission = 0.3f;  // reads from afar, in the rain and at dusk as well
  look(b, board.finish(), paint);
  o.setTag("Untagged");
  // The box reaches from the ground to just over the board, so the gap between the posts is closed
  // to a bike too.
  solid(o, dl::Vec3(3.6f, 2.6f, 0.2f) * s, dl::Vec3(0, 1.3f, 0) * s);
}

void decor(Context& c, size_t index, const Decor& d) {
  // Made for every entry, even when the kind matches none of the cases below; the object then
  // stays empty. The index only keeps the names apart.
  dl::GameObject& o =
      object(c, d.kind + " " + std::to_string(index), d.position, dl::Euler(0, d.yaw, 0));
  float s = d.scale;
  if (d.kind == "cone") cone(c, o, s);
  if (d.kind == "flag") flag(c, o, s, d.color);
  if (d.kind == "banner") banner(c, o, s, d.color);
  if (d.kind == "tyres") tyres(c, o, s, d.color);
  if (d.kind == "hay") hay(c, o, s);
  if (d.kind == "tree") tree(c, o, s, d.color);
  if (d.kind == "tower") tower(c, o, s);
  if (d.kind == "stand") stand(c, o, s, d.color);
  if (d.kind == "arrow") arrow(c, o, s);
  if (d.kind == "arch") {
    // arch() hangs its gate under the level root, not under this object, so it needs the entry's
    // position and yaw again. Scale changes only the opening: at 0.5 the way is 6 wide and the
    // banner, still 1.4 high, hangs from 1.6 to 3.
    arch(c, "Gate", d.position, d.yaw, 12.0f * s, 6.0f * s,
         isWhite(d.color) ? track_look::material("redwhite") : track_look::plain(d.color));
  }
}

// The width of the ground under a point, for gates that span the track.
float widthAt(const LevelFile& level, const dl::Vec3& p) {
  // Kept when no piece qualifies below.
  float width = 12.0f;
  // The highest surface at most 0.25 m above the point wins: with tops at 0 and 3 and a point at
  // 3.5, the upper piece gives the width. Pieces 60 m wide or more are passed over, so a gate
  // never spans an open field. On a tie the earlier piece stays.
  float best = -1e9f;
  for (const GroundPiece& g : level.ground)
    if (auto y = surfaceHeight(g, p); y && *y <= p.y + 0.25f && *y > best && g.width < 60.0f) {
      best = *y;
      width = g.width;
    }
  return width;
}

}  // namespace

void buildScenery(Context& c) {
  if (const auto& start = c.level.start) {
    // The gate stands 3 m in front of the start along its heading, so the bike rides through it at
    // once.
    dl::Vec3 ahead = start->position + yawRotation(start->yaw) * dl::Vec3(0, 0, 3.0f);
    // With no ground found there, the gate's foot is put 0.6 m under the start's height.
    float groundY = groundBelow(c.level, ahead, 1.0f).value_or(ahead.y - 0.6f);
    arch(c, "StartGate", {ahead.x, groundY, ahead.z}, start->yaw, widthAt(c.level, ahead), 6.0f,
         track_look::material("stripes"));
  }
  for (size_t i = 0; i < c.level.decor.size(); ++i)
    decor(c, i, c.level.decor[i]);
}

}  // namespace game::level_build
