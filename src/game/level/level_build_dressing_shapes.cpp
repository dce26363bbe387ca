// The shapes of the track dressing, low-poly and coloured by vertex so the whole dressing of a
// level is one mesh and one draw: spectators (body, head, now and then a waving arm),
// fence boards and banners on poles.
#include <array>

#include "game/level/level_build_dressing.h"
#include "game/level/level_geometry.h"

namespace game::level_build::dressing {
namespace {

constexpr std::array<dl::Color, 9> kShirts{{{0.86f, 0.16f, 0.14f, 1},
                                            {0.16f, 0.36f, 0.86f, 1},
                                            {0.98f, 0.8f, 0.16f, 1},
                                            {0.94f, 0.94f, 0.92f, 1},
                                            {0.18f, 0.66f, 0.3f, 1},
                                            {0.98f, 0.48f, 0.08f, 1},
                                            {0.12f, 0.12f, 0.14f, 1},
                                            {0.58f, 0.22f, 0.7f, 1},
                                            {0.2f, 0.7f, 0.8f, 1}}};
constexpr std::array<dl::Color, 4> kSkins{{{0.96f, 0.8f, 0.66f, 1},
                                           {0.84f, 0.64f, 0.48f, 1},
                                           {0.62f, 0.44f, 0.3f, 1},
                                           {0.4f, 0.27f, 0.18f, 1}}};
template <size_t N>
const dl::Color& pick(const std::array<dl::Color, N>& colors, float t) {
  return colors[static_cast<size_t>(t * static_cast<float>(N)) % N];
}

dl::Color shade(const dl::Color& c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}

}  // namespace

void addSpectator(MeshBuilder& mesh, const dl::Vec3& feet, float yaw, Sequence& s) {
  const dl::Quat turn = yawRotation(yaw);
  const float h = 0.9f + 0.2f * s.next();  // of a 1.75 m grown-up
  const float body = 1.4f * h, head = 0.25f;
  const float light = 0.85f + 0.3f * s.next();
  auto at = [&](float x, float y) { return feet + turn * dl::Vec3(x, y, 0); };
  // Legs and body in one box in the shirt's colour: behind a fence only the top half shows.
  mesh.addBox({0.44f, body, 0.28f}, at(0, body * 0.5f), turn,
              shade(pick(kShirts, s.next()), light));
  mesh.addBox({head, head, head}, at(0, body + head * 0.55f), turn, pick(kSkins, s.next()));
  if (s.next() < 0.3f) {  // a waving arm up over the head
    const float side = s.next() < 0.5f ? -1.0f : 1.0f;
    mesh.addBox({0.11f, 0.55f, 0.11f}, at(side * 0.28f, body + 0.18f), turn,
                pick(kSkins, s.next()));
  }
}

void addFenceBoard(MeshBuilder& mesh, const dl::Vec3& foot, float yaw, float length,
                   const dl::Color& color) {
  const dl::Quat turn = yawRotation(yaw);
  // Boards run along the local x axis, a hand's width above the grass.
  mesh.addBox({length, 0.9f, 0.06f}, foot + turn * dl::Vec3(0, 0.55f, 0), turn, color);
}

void addBanner(MeshBuilder& mesh, const dl::Vec3& foot, float yaw, const dl::Color& board,
               const dl::Color& band) {
  const dl::Quat turn = yawRotation(yaw);
  const dl::Color pole{0.55f, 0.56f, 0.58f, 1};
  for (float side : {-1.0f, 1.0f})
    mesh.addBox({0.09f, 2.7f, 0.09f}, foot + turn * dl::Vec3(side * 2.05f, 1.35f, 0), turn, pole);
  mesh.addBox({4.2f, 1.1f, 0.06f}, foot + turn * dl::Vec3(0, 2.1f, 0), turn, board);
  mesh.addBox({4.22f, 0.3f, 0.08f}, foot + turn * dl::Vec3(0, 2.1f, 0), turn, band);
}

}  // namespace game::level_build::dressing
