/*
 * Builds materials on demand from a table of texture recipes and keeps them for the rest of the
 * run. A request by name goes through the material cache, then to the look's texture slot, where
 * the first caller runs the recipe and the rest share its result. Two kinds of locking keep this
 * fit for several threads: a once-flag per texture for the slow generation, and one mutex for the
 * quick cache lookups. Returned materials are shared, apart from the sky's, so changing one
 * changes every piece that uses it.
 */
#include "game/level/track_look.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

#include "engine/render/procedural_textures.h"

namespace game::track_look {
namespace {

constexpr int kSize = 256;

struct LookRecipe {
  // Its inverse becomes the material's texture scale: with 4, the scale is 0.25 and 4 m of track
  // spans one repeat.
  float tile;  // m covered by one repeat of the texture
  std::function<dl::TexturePtr()> texture;
};

// A look's texture, made once by whichever thread asks first; others asking meanwhile wait.
struct TextureSlot {
  std::once_flag made;
  dl::TexturePtr texture;
  // Lets textureIfMade look without touching the once-flag, which could make it wait.
  std::atomic<bool> ready{false};  // set once `texture` is there to read
};

dl::TexturePtr crateTexture() {
  dl::TexturePtr t = dl::makeWoodTexture(128, 41);
  const dl::Color frame{0.35f, 0.22f, 0.1f, 1};
  int n = t->width();
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // A frame 12 pixels wide: at n = 128 it covers 0 to 11 and 116 to 127 on both axes.
      bool border = x < 12 || y < 12 || x >= n - 12 || y >= n - 12;
      bool brace = std::abs(x - y) < 8;  // the diagonal plank
      // Blending 60% of the way, rather than overwriting, leaves the wood grain visible in the
      // frame and brace.
      if (border || brace) t->setPixel(x, y, dl::Color::lerp(t->pixel(x, y), frame, 0.6f));
    }
  t->markChanged();
  return t;
}

// White foam in patches and flecks, clear between them (laid over water by vertex alpha).
dl::TexturePtr foamTexture() {
  constexpr int n = 128;
  auto t = std::make_shared<dl::Texture>("foam", n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float u = static_cast<float>(x) / n, v = static_cast<float>(y) / n;
      const float patch = dl::tileableFbm(u * 6, v * 6, 6, 3, 61);
      const float fleck = dl::tileableNoise(u * 32, v * 32, 32, 62);
      // Patch values up to 0.38 stay clear and those from about 0.67 are full; the fleck then
      // scales the result. With patch 0.58 and fleck 0.5, alpha is 0.7 * 0.775, about 0.54.
      const float a = std::clamp((patch - 0.38f) * 3.5f, 0.0f, 1.0f) * (0.55f + 0.45f * fleck);
      t->setPixel(x, y, {0.93f, 0.96f, 0.97f, a});
    }
  t->markChanged();
  return t;
}

// The std::less<> comparator lets find() take a string_view without building a string.
const std::map<std::string, LookRecipe, std::less<>>& recipes() {
  static const std::map<std::string, LookRecipe, std::less<>> r = {
      {"dirt", {4, [] { return dl::makeDirtTexture(kSize, 11); }}},
      {"grass", {6, [] { return dl::makeGrassTexture(kSize, 12); }}},
      {"asphalt", {4, [] { return dl::makeAsphaltTexture(kSize, 13); }}},
      {"wood", {2, [] { return dl::makeWoodTexture(kSize, 14); }}},
      {"metal", {2, [] { return dl::makeMetalTexture(kSize, 15); }}},
      {"sand", {5, [] { return dl::makeSandTexture(kSize, 16); }}},
      {"concrete",
       {3,
        [] {
          return dl::makeNoiseTexture(kSize, 17, {0.56f, 0.55f, 0.53f, 1}, {0.42f, 0.42f, 0.41f, 1},
                                      16);
        }}},
      {"crate", {1, crateTexture}},
      {"stripes",
       {1,
        [] {
          return dl::makeStripesTexture(64, 2, {0.98f, 0.8f, 0.05f, 1}, {0.08f, 0.08f, 0.08f, 1},
                                        true);
        }}},
      {"checker",
       {2,
        [] {
          return dl::makeCheckerTexture(64, 4, dl::Color::white(), {0.05f, 0.05f, 0.05f, 1});
        }}},
      {"redwhite",
       {2,
        [] {
          return dl::makeStripesTexture(64, 2, {0.85f, 0.1f, 0.1f, 1}, dl::Color::white(), true);
        }}},
      {"water", {8, [] { return dl::makeWaterTexture(kSize, 18); }}},
      {"foam", {3, foamTexture}},
      {"rock",
       {6,
        [] {
          return dl::makeNoiseTexture(kSize, 19, {0.5f, 0.44f, 0.38f, 1}, {0.36f, 0.31f, 0.27f, 1},
                                      6, 5);
        }}},
  };
  return r;
}

// Guards the caches in material, verge and plain. It is not recursive, so none of them may call
// another while holding it.
std::mutex& cacheLock() {
  static std::mutex m;
  return m;
}

// Counts textures made through their slots; copies from generateTexture are not included.
std::atomic<int> texturesMade{0};

// One slot per textured look, made with the recipes (never changed after).
std::map<std::string_view, TextureSlot>& textureSlots() {
  static std::map<std::string_view, TextureSlot> slots = [] {
    std::map<std::string_view, TextureSlot> s;
    // The keys are views of the recipe map's own strings, which stay put because that map is not
    // changed. Slots are built in place since a once_flag can be neither copied nor moved.
    for (const auto& [name, recipe] : recipes())
      s.try_emplace(name);
    return s;
  }();
  return slots;
}

dl::TexturePtr lookTexture(const std::string& name, const LookRecipe& recipe) {
  // at() throws for a name without a slot, so callers pass a key taken from recipes().
  TextureSlot& slot = textureSlots().at(name);
  // If the recipe throws, the flag stays unset and the next caller tries again.
  std::call_once(slot.made, [&] {
    slot.texture = recipe.texture();
    ++texturesMade;
    // Must come after the texture is stored: a thread that sees true may read the pointer at once.
    slot.ready = true;
  });
  return slot.texture;
}

}  // namespace

std::vector<std::string_view> texturedLooks() {
  std::vector<std::string_view> names;
  for (const auto& [name, recipe] : recipes())
    names.push_back(name);
  return names;
}

// Runs the recipe directly, leaving slot and count untouched, so the caller can alter the result
// without affecting the shared texture.
dl::TexturePtr generateTexture(std::string_view look) {
  auto r = recipes().find(look);
  return r != recipes().end() ? r->second.texture() : nullptr;
}

// Returns once the texture exists, even if another thread is making it; names without a recipe are
// ignored.
void makeTexture(std::string_view look) {
  if (auto r = recipes().find(look); r != recipes().end()) lookTexture(r->first, r->second);
}

// Null means either that the look has no recipe or that its texture is not finished yet.
dl::TexturePtr textureIfMade(std::string_view look) {
  auto r = recipes().find(look);
  if (r == recipes().end()) return nullptr;
  TextureSlot& slot = textureSlots().at(r->first);
  return slot.ready ? slot.texture : nullptr;
}

int texturesMadeSoFar() {
  return texturesMade.load();
}

// Unknown names are cached too, each under its own name, so asking again returns the same grey
// material.
dl::MaterialPtr material(std::string_view look) {
  static std::map<std::string, dl::MaterialPtr, std::less<>> cache;
  {
    std::lock_guard<std::mutex> lock(cacheLock());
    if (auto it = cache.find(look); it != cache.end()) return it->second;
  }
  // The texture is made (or waited for) outside the lock, so threads making other looks' go on.
  auto m = std::make_shared<dl::Material>();
  m->name = std::string(look);
  if (auto r = recipes().find(look); r != recipes().end()) {
    m->mainTexture = lookTexture(r->first, r->second);
    m->textureScale = {1.0f / r->second.tile, 1.0f / r->second.tile};
    if (look == "water") {
      m->water = true;
      m->color = {0.07f, 0.19f, 0.23f, 1};  // deep green-blue under the mirrored sky
    }
  } else if (look == "crowd") {
    m->vertexColors = true;  // each spectator brings the colour of their shirt
  } else {
    m->color = {0.6f, 0.6f, 0.6f, 1};
  }
  std::lock_guard<std::mutex> lock(cacheLock());
  // Another thread may have made the same look meanwhile: the first one kept is everyone's.
  return cache.emplace(std::string(look), m).first->second;
}

dl::MaterialPtr verge(std::string_view look) {
  static std::map<std::string, dl::MaterialPtr, std::less<>> cache;
  // Fetched before taking the lock, because material() locks the same mutex and would deadlock
  // here.
  const dl::MaterialPtr solid = material(look);
  std::lock_guard<std::mutex> lock(cacheLock());
  if (auto it = cache.find(look); it != cache.end()) return it->second;
  // Working on a copy keeps the solid look opaque while retaining its texture and tile size.
  auto m = std::make_shared<dl::Material>(*solid);
  m->name = std::string(look) + " verge";
  m->vertexColors = true;
  m->transparent = true;
  return cache.emplace(std::string(look), m).first->second;
}

dl::MaterialPtr plain(const dl::Color& color, float emission) {
  static std::map<std::tuple<float, float, float, float, float>, dl::MaterialPtr> cache;
  std::lock_guard<std::mutex> lock(cacheLock());
  // Colours are compared exactly: the slightest difference in a channel or in emission makes
  // another material, which stays cached.
  auto key = std::make_tuple(color.r, color.g, color.b, color.a, emission);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto m = std::make_shared<dl::Material>();
  m->name = "plain";
  m->color = color;
  m->emission = emission;
  // Only an alpha below 1 asks for blending; full colours stay opaque.
  m->transparent = color.a < 1.0f;
  cache.emplace(key, m);
  return m;
}

// Not cached: each call gives a new material, so one level's sky can be changed without affecting
// another's.
dl::MaterialPtr sky(const dl::Color& top) {
  auto m = std::make_shared<dl::Material>();
  m->name = "sky";
  m->color = top;
  m->unlit = true;
  return m;
}

}  // namespace game::track_look
