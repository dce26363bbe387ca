#include "game/bike/surface_dust.h"

#include <array>

#include "engine/core/transform.h"

namespace game {
namespace {

struct LookDust {
  std::string_view look;
  dl::Color dry;
  bool soft;  // turns to mud in the rain
};

// Dry colours a little lighter than the ground's texture, as dust in the air reads.
constexpr std::array<LookDust, 9> kDust{{
    {"dirt", {0.56f, 0.42f, 0.28f, 0.85f}, true},
    {"sand", {0.82f, 0.7f, 0.48f, 0.8f}, true},
    {"rock", {0.52f, 0.47f, 0.42f, 0.8f}, true},
    {"grass", {0.42f, 0.48f, 0.28f, 0.8f}, true},
    {"asphalt", {0.6f, 0.6f, 0.61f, 0.75f}, false},
    {"concrete", {0.72f, 0.71f, 0.68f, 0.75f}, false},
    {"wood", {0.64f, 0.54f, 0.4f, 0.7f}, false},
    {"metal", {0.72f, 0.72f, 0.74f, 0.7f}, false},
    {"water", {0.82f, 0.88f, 0.94f, 0.6f}, false},
}};

constexpr dl::Color kSpray{0.78f, 0.82f, 0.88f, 0.55f};  // water off wet tarmac or planks
constexpr float kMudShade = 0.5f;                        // wet earth is about half as bright

}  // namespace

std::optional<dl::Color> dustColor(std::string_view look, bool wet) {
  for (const LookDust& d : kDust) {
    if (d.look != look) continue;
    if (!wet || d.look == "water") return d.dry;
    if (!d.soft) return kSpray;
    return dl::Color{d.dry.r * kMudShade, d.dry.g * kMudShade, d.dry.b * kMudShade, 0.95f};
  }
  return std::nullopt;
}

void SurfaceDust::add(const dl::GameObject& ground, std::string_view look) {
  if (std::optional<dl::Color> c = dustColor(look, wet)) colors_.emplace_back(ground.id(), *c);
}

std::optional<dl::Color> SurfaceDust::colorOf(const dl::GameObject& ground) const {
  for (const auto& [id, color] : colors_)
    if (id == ground.id()) return color;
  return std::nullopt;
}

const SurfaceDust* SurfaceDust::of(const dl::GameObject& ground) {
  const dl::Transform* parent = ground.transform().parent();
  return parent ? parent->gameObject().getComponent<SurfaceDust>() : nullptr;
}

}  // namespace game
