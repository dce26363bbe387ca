#include "engine/ui/glyph_atlas.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>

#include "engine/ui/font_face.h"

namespace dl {
namespace {

// Em sizes in screen pixels. Text is drawn from the next bucket up, so a glyph is never
// stretched by more than the gap to its bucket (it is shrunk a little instead), except above
// the largest one.
constexpr int kBuckets[] = {10, 12, 14, 16, 18, 20, 24,  28,  32,  36,  40,
                            48, 56, 64, 72, 80, 96, 112, 128, 160, 192, 256};
constexpr int kPadding = 1;  // keeps linear filtering from bleeding between neighbours
constexpr int kWhitePatch = 4;

}  // namespace

size_t GlyphAtlas::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<const void*>()(k.face);
  h ^= std::hash<int>()(k.glyph) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  h ^= std::hash<int>()(k.bucket) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

GlyphAtlas::GlyphAtlas() {
  clear();
}

int GlyphAtlas::bucketFor(float pixels) {
  for (int b : kBuckets)
    if (pixels <= static_cast<float>(b)) return b;
  return std::end(kBuckets)[-1];
}

void GlyphAtlas::clear() {
  height_ = kInitialHeight;
  texture_.reset();
  shelves_.clear();
  shelves_.push_back({0, kWhitePatch, kWhitePatch + kPadding});
  nextShelfY_ = kWhitePatch + kPadding;
  glyphs_.clear();
  ++generation_;
}

const TexturePtr& GlyphAtlas::texture() const {
  if (!texture_) makeTexture();
  return texture_;
}

void GlyphAtlas::makeTexture() const {
  texture_ = std::make_shared<Texture>("ui glyph atlas", kWidth, height_);
  texture_->repeat = false;
  texture_->smooth = true;
  // Transparent white everywhere: glyph coverage goes into alpha, colour comes from vertices.
  std::vector<uint8_t>& px = texture_->pixels();
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = px[i + 1] = px[i + 2] = 255;
    px[i + 3] = 0;
  }
  for (int y = 0; y < kWhitePatch; ++y)
    for (int x = 0; x < kWhitePatch; ++x)
      px[(static_cast<size_t>(y) * kWidth + x) * 4 + 3] = 255;
  texture_->markChanged();
}

Vec2 GlyphAtlas::whiteUv() const {
  return uv(Vec2{kWhitePatch * 0.5f, kWhitePatch * 0.5f});
}

bool GlyphAtlas::allocate(int w, int h, int& x, int& y) {
  // The shortest shelf that takes it, so small glyphs do not waste tall rows.
  Shelf* best = nullptr;
  for (Shelf& s : shelves_)
    if (s.height >= h && s.x + w <= kWidth && (!best || s.height < best->height)) best = &s;
  if (best && best->height <= h + h / 3 + 2) {
    x = best->x;
    y = best->y;
    best->x += w + kPadding;
    return true;
  }
  while (nextShelfY_ + h > height_) {
    if (height_ >= kMaxHeight) {
      if (!best) return false;
      x = best->x;  // no room for a fitting shelf: a taller one will do
      y = best->y;
      best->x += w + kPadding;
      return true;
    }
    grow();
  }
  shelves_.push_back({nextShelfY_, h, w + kPadding});
  x = 0;
  y = nextShelfY_;
  nextShelfY_ += h + kPadding;
  return true;
}

void GlyphAtlas::grow() {
  int newHeight = std::min(height_ * 2, kMaxHeight);
  auto bigger = std::make_shared<Texture>("ui glyph atlas", kWidth, newHeight);
  bigger->repeat = false;
  bigger->smooth = true;
  std::vector<uint8_t>& px = bigger->pixels();
  const std::vector<uint8_t>& old = texture()->pixels();
  std::memcpy(px.data(), old.data(), old.size());
  for (size_t i = old.size(); i < px.size(); i += 4) {
    px[i] = px[i + 1] = px[i + 2] = 255;
    px[i + 3] = 0;
  }
  texture_ = std::move(bigger);
  height_ = newHeight;
  ++generation_;
}

const AtlasGlyph* GlyphAtlas::glyph(const FontFace& face, int glyph, int bucket) {
  Key key{&face, glyph, bucket};
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return &it->second;

  GlyphRaster raster = face.rasterize(glyph, face.emScale(static_cast<float>(bucket)));
  AtlasGlyph g;
  if (raster.width > 0) {
    int x = 0, y = 0;
    if (raster.width > kWidth || !allocate(raster.width, raster.height, x, y)) return nullptr;
    std::vector<uint8_t>& px = texture()->pixels();
    for (int row = 0; row < raster.height; ++row)
      for (int col = 0; col < raster.width; ++col)
        px[(static_cast<size_t>(y + row) * kWidth + x + col) * 4 + 3] =
            raster.coverage[static_cast<size_t>(row) * raster.width + col];
    texture_->markChanged();
    g.texelMin = {static_cast<float>(x), static_cast<float>(y)};
    g.size = {static_cast<float>(raster.width), static_cast<float>(raster.height)};
    g.texelMax = g.texelMin + g.size;
    g.offset = {static_cast<float>(raster.left), static_cast<float>(raster.top)};
  }
  return &glyphs_.emplace(key, g).first->second;
}

}  // namespace dl
