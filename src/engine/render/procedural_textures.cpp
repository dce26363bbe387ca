#include "engine/render/procedural_textures.h"

#include <algorithm>
#include <cmath>

namespace dl {
namespace {

// Unsigned arithmetic wraps by definition, so overflow in the multiplications is intended and
// gives the same bits everywhere. Changing a constant or shift changes every noise-based texture.
uint32_t hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  h *= 0x297a2d39u;
  h ^= h >> 15;
  return h;
}

// The value at a grid point, with the point wrapped into the period first. The second modulo
// handles negatives: for period 8, x = -1 gives -1, then 7. Periods must be at least 1, which
// tileableNoise ensures.
float lattice(int x, int y, int periodX, int periodY, uint32_t seed) {
  int px = ((x % periodX) + periodX) % periodX, py = ((y % periodY) + periodY) % periodY;
  // Dropping 8 bits leaves 24, which a float holds exactly; the scale then maps them to 0..1.
  return static_cast<float>(hash(static_cast<uint32_t>(px), static_cast<uint32_t>(py), seed) >> 8) *
         (1.0f / 16777215.0f);
}

// The slope is zero at 0 and 1, so neighbouring noise cells meet without a visible crease.
float smoothstep(float t) {
  return t * t * (3.0f - 2.0f * t);
}

// The clamp lets callers pass weights that run past 0..1 to gain contrast.
Color mix(const Color& a, const Color& b, float t) {
  return Color::lerp(a, b, std::clamp(t, 0.0f, 1.0f));
}

Color scale(const Color& c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}

// u and v are taken at x / width and y / height, so they never reach 1: four pixels sample 0,
// 0.25, 0.5 and 0.75, and the next repeat supplies 1. Sampling 1 as well would double the edge in
// a tiled texture.
template <class F>
TexturePtr generate(const char* name, int width, int height, F&& colourAt) {
  auto t = std::make_shared<Texture>(name, width, height);
  for (int y = 0; y < t->height(); ++y)
    for (int x = 0; x < t->width(); ++x)
      t->setPixel(
          x, y, colourAt(static_cast<float>(x) / t->width(), static_cast<float>(y) / t->height()));
  return t;
}

}  // namespace

float tileableNoise(float x, float y, int period, uint32_t seed) {
  return tileableNoise(x, y, period, period, seed);
}

float tileableNoise(float x, float y, int periodX, int periodY, uint32_t seed) {
  int px = std::max(periodX, 1), py = std::max(periodY, 1);
  // floor, unlike a cast to int, rounds negatives down: x = -0.25 lies in cell -1 at offset 0.75,
  // so the noise stays continuous across zero.
  float fx = std::floor(x), fy = std::floor(y);
  int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  float tx = smoothstep(x - fx), ty = smoothstep(y - fy);
  float a = lattice(ix, iy, px, py, seed), b = lattice(ix + 1, iy, px, py, seed);
  float c = lattice(ix, iy + 1, px, py, seed), d = lattice(ix + 1, iy + 1, px, py, seed);
  // Blends along x on the cell's two edges, then between those results along y.
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// The period doubles with the coordinates, so every octave still repeats over the original period.
// Period 4 with three octaves uses periods 4, 8 and 16 and weights 1, 0.5 and 0.25; dividing by
// their total, 1.75, brings the sum back to 0..1. At least one octave runs, so the total is never
// zero.
float tileableFbm(float x, float y, int period, int octaves, uint32_t seed) {
  float sum = 0, weight = 1, total = 0;
  for (int o = 0; o < std::max(octaves, 1); ++o) {
    sum += tileableNoise(x, y, period, seed + static_cast<uint32_t>(o) * 101u) * weight;
    total += weight;
    x *= 2;
    y *= 2;
    period *= 2;
    weight *= 0.5f;
  }
  return sum / total;
}

TexturePtr makeNoiseTexture(int size, uint32_t seed, const Color& a, const Color& b, int cells,
                            int octaves) {
  return generate("noise", size, size, [&](float u, float v) {
    return mix(a, b, tileableFbm(u * cells, v * cells, cells, octaves, seed));
  });
}

TexturePtr makeCheckerTexture(int size, int cells, const Color& a, const Color& b) {
  cells = std::max(cells, 1);
  // An even cell count continues the pattern across repeats; with an odd one, such as 3, the first
  // and last cells share a colour and merge at the border.
  return generate("checker", size, size, [&](float u, float v) {
    int cx = static_cast<int>(u * cells), cy = static_cast<int>(v * cells);
    return (cx + cy) % 2 == 0 ? a : b;
  });
}

TexturePtr makeStripesTexture(int size, int count, const Color& a, const Color& b, bool vertical) {
  count = std::max(count, 1);
  return generate("stripes", size, size, [&](float u, float v) {
    // The first half of each period is `a`, the second `b`: size 64 with count 4 gives 8 pixels of
    // each in turn.
    float t = (vertical ? u : v) * count;
    return t - std::floor(t) < 0.5f ? a : b;
  });
}

TexturePtr makeGradientTexture(int width, int height, const Color& top, const Color& bottom) {
  return generate("gradient", width, height, [&](float, float v) {
    // v stops short of 1, so it is stretched to reach `bottom` on the last row: with height 5, row
    // 4 has v = 0.8, and 0.8 * 5 / 4 = 1. A single row is all `top` and avoids dividing by zero.
    return mix(top, bottom, height > 1 ? v * height / (height - 1) : 0.0f);
  });
}

TexturePtr makeDirtTexture(int size, uint32_t seed) {
  const Color dark{0.3f, 0.21f, 0.13f, 1}, light{0.55f, 0.41f, 0.27f, 1};
  const Color stone{0.46f, 0.4f, 0.33f, 1};
  return generate("dirt", size, size, [&](float u, float v) {
    float base = tileableFbm(u * 6, v * 6, 6, 5, seed);
    float clumps = tileableNoise(u * 24, v * 24, 24, seed + 7);
    Color c = mix(dark, light, base * 1.3f - 0.15f);
    c = scale(c, 0.88f + 0.24f * clumps);
    // Ruts: long soft furrows along v (the length of most tracks), wandering a little.
    float wander = tileableNoise(u * 2, v * 2, 2, seed + 3) * 0.35f;
    float rut = std::sin((u * 5 + wander) * 6.2831853f) * 0.5f + 0.5f;
    float along = tileableNoise(u * 4, v * 1, 4, 1, seed + 4);
    c = scale(c, 1.0f - 0.1f * rut * rut * rut * along);
    // Pebbles: the high cells of a fine noise, in a stone colour barely lighter than the
    // dirt, each with a darker rim on one side so it reads as lying on the ground.
    float stones = tileableNoise(u * 56, v * 56, 56, seed + 13);
    float under = tileableNoise(u * 56 - 0.18f, v * 56 - 0.18f, 56, seed + 13);
    if (under > 0.84f && stones <= 0.84f) c = scale(c, 0.8f);
    if (stones > 0.84f) c = mix(c, scale(stone, 0.85f + 0.3f * base), (stones - 0.84f) * 9.0f);
    return c;
  });
}

TexturePtr makeGrassTexture(int size, uint32_t seed) {
  const Color dark{0.13f, 0.27f, 0.07f, 1}, light{0.36f, 0.57f, 0.19f, 1};
  const Color dry{0.48f, 0.5f, 0.24f, 1}, deep{0.09f, 0.22f, 0.08f, 1};
  return generate("grass", size, size, [&](float u, float v) {
    float patches = tileableFbm(u * 4, v * 4, 4, 4, seed);
    // Tufts: fine noise in both directions, so the lawn has no grain that reads as motion.
    float tufts = tileableFbm(u * 48, v * 48, 48, 2, seed + 3);
    Color c = mix(dark, light, patches * 0.7f + tufts * 0.6f - 0.2f);
    // Broad drier and lusher patches, so a field is not one green.
    float hue = tileableFbm(u * 2, v * 2, 2, 3, seed + 9);
    c = hue > 0.5f ? mix(c, dry, (hue - 0.5f) * 1.2f) : mix(c, deep, (0.5f - hue) * 1.0f);
    float straw = tileableNoise(u * 96, v * 96, 96, seed + 5);
    if (straw > 0.88f) c = mix(c, dry, (straw - 0.88f) * 3.0f);
    return c;
  });
}

TexturePtr makeAsphaltTexture(int size, uint32_t seed) {
  return generate("asphalt", size, size, [&](float u, float v) {
    float wear = tileableFbm(u * 4, v * 4, 4, 3, seed);
    // Grain: fine aggregate a little lighter and darker than the binder, never white.
    float grain = tileableFbm(u * 96, v * 96, 96, 2, seed + 5);
    float patch = tileableFbm(u * 2, v * 2, 2, 3, seed + 8);  // darker repaired patches
    float g = 0.17f + 0.06f * wear + (grain - 0.5f) * 0.09f - (patch > 0.62f ? 0.03f : 0.0f);
    return Color{g, g, g * 1.04f, 1};
  });
}

TexturePtr makeSandTexture(int size, uint32_t seed) {
  const Color trough{0.6f, 0.49f, 0.34f, 1}, crest{0.76f, 0.64f, 0.46f, 1};
  return generate("sand", size, size, [&](float u, float v) {
    // Wind ripples: close bands across v, bent by a slow noise so they curve and fork.
    float bend = tileableFbm(u * 3, v * 3, 3, 3, seed);
    float ripple = std::sin((v * 7.0f + bend * 4.0f + u * 1.0f) * 6.2831853f);
    // A ripple's lee side is shaded, its windward side lit: a sharp, uneven profile.
    float lit = ripple > 0 ? ripple * ripple : -0.6f * ripple;
    float drift = tileableFbm(u * 5, v * 5, 5, 4, seed + 2);
    float grain = tileableNoise(u * 128, v * 128, 128, seed + 6);
    float fade = tileableFbm(u * 4, v * 4, 4, 2, seed + 4);  // ripples die out in patches
    Color c = mix(trough, crest, 0.3f + 0.55f * drift + 0.08f * lit * fade);
    return scale(c, 0.95f + 0.1f * grain);
  });
}

TexturePtr makeWoodTexture(int size, uint32_t seed) {
  const Color dark{0.36f, 0.22f, 0.11f, 1}, light{0.66f, 0.46f, 0.26f, 1};
  return generate("wood", size, size, [&](float u, float v) {
    // Grain along u: bands across v, bent by noise so they wander like real growth rings.
    float bend = tileableFbm(u * 3, v * 3, 3, 3, seed);
    // Twelve whole waves fit in v, so the bands meet at the tile's edge. The bend shifts them by
    // up to three waves and tiles itself.
    float rings = std::sin((v * 12.0f + bend * 3.0f) * 6.2831853f) * 0.5f + 0.5f;
    // With 8 cells along u and 128 along v, each cell is 16 times longer than wide, which draws it
    // out into fibres.
    float fibre = tileableNoise(u * 8, v * 128, 8, 128, seed + 9);
    return mix(dark, light, rings * 0.7f + fibre * 0.3f);
  });
}

TexturePtr makeMetalTexture(int size, uint32_t seed) {
  return generate("metal", size, size, [&](float u, float v) {
    // Cells 40 times longer along u than along v give the brushed streaks.
    float brushed = tileableNoise(u * 4, v * 160, 4, 160, seed);
    float blotch = tileableFbm(u * 3, v * 3, 3, 3, seed + 11);
    // Mid grey, so a face turned full to the sun still shows its grain instead of burning
    // white; plates a quarter of the tile long, with dark seams between them.
    float g = 0.36f + 0.1f * brushed + 0.08f * blotch;
    // The position within a quarter of the tile. Seams sit at its middle, so at v = 0.125, 0.375,
    // 0.625 and 0.875, each 0.035 / 4 of the tile wide, about 4.5 pixels at size 512.
    float across = v * 4 - std::floor(v * 4);
    if (std::abs(across - 0.5f) < 0.0175f) g *= 0.55f;  // seams inside the tile: it wraps clean
    return Color{g * 0.96f, g, g * 1.05f, 1};
  });
}

TexturePtr makeCloudTexture(int size, uint32_t seed) {
  return generate("clouds", size, size, [&](float u, float v) {
    // Big billows with fine edges; the light is the density a little toward the sun subtracted,
    // so each billow has a bright side and a shaded side.
    const float density = tileableFbm(u * 4, v * 4, 4, 5, seed);
    const float behind = tileableFbm(u * 4 + 0.12f, v * 4 + 0.08f, 4, 5, seed);
    const float light = std::clamp(0.75f + (density - behind) * 4.0f - density * 0.3f, 0.0f, 1.0f);
    return Color{density, light, 0, 1};
  });
}

TexturePtr skyCloudTexture() {
  static const TexturePtr clouds = makeCloudTexture(256, 41);
  return clouds;
}

TexturePtr makeWaterTexture(int size, uint32_t seed) {
  auto height = [&](float u, float v) {
    // Long swells and short chop, each smooth, so the slopes have no steps.
    return tileableFbm(u * 3, v * 3, 3, 2, seed) * 0.6f +
           tileableFbm(u * 9, v * 9, 9, 2, seed + 5) * 0.4f;
  };
  const float step = 1.0f / static_cast<float>(size);
  return generate("water", size, size, [&](float u, float v) {
    const float h = height(u, v);
    const float dx = (height(u + step, v) - height(u - step, v)) * size * 0.02f;
    const float dy = (height(u, v + step) - height(u, v - step)) * size * 0.02f;
    return Color{std::clamp(0.5f + dx, 0.0f, 1.0f), std::clamp(0.5f + dy, 0.0f, 1.0f), h, 1};
  });
}

TexturePtr makePuffTexture(int size) {
  auto t = generate("puff", size, size, [&](float u, float v) {
    float half = 0.5f / size;  // sample at pixel centres so the puff is symmetric
    float dx = (u + half - 0.5f) * 2.0f, dy = (v + half - 0.5f) * 2.0f;
    float d = std::sqrt(dx * dx + dy * dy);
    float a = std::clamp(1.0f - d, 0.0f, 1.0f);
    // The same curve as smoothstep, applied to 1 - d: alpha is 1 at the centre, 0.5 halfway and 0
    // from the rim out to the corners, where the clamp holds it. Colour stays white even where
    // alpha is 0, so filtering does not darken the edge.
    return Color{1, 1, 1, a * a * (3.0f - 2.0f * a)};
  });
  t->repeat = false;
  return t;
}

}  // namespace dl
