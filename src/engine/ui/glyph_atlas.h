#pragma once
// One texture holding every glyph the UI has drawn, plus a white patch for flat rectangles, so
// text and plain panels share a draw call.
//
// Glyphs are rasterised once per size bucket (em sizes in screen pixels, from 10 to 256) the
// first time they are drawn, and packed in shelves. The texture grows in height when it runs
// out of room; a grown or cleared atlas has a new generation, and texture coordinates taken
// before it are stale.
#include <cstdint>
#include <unordered_map>

#include "engine/math/vec.h"
#include "engine/render/texture.h"

namespace dl {

class FontFace;

struct AtlasGlyph {
  Vec2 texelMin{0, 0}, texelMax{0, 0};  // in the atlas, pixels
  Vec2 offset{0, 0};  // raster's top-left from the pen on the baseline, bucket pixels, y down
  Vec2 size{0, 0};    // bucket pixels; 0×0 for blank glyphs such as the space
};

class GlyphAtlas {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kInitialHeight = 512;
  static constexpr int kMaxHeight = 4096;

  GlyphAtlas();

  // The bucket for text drawn `pixels` high per em on the screen.
  static int bucketFor(float pixels);

  // The glyph at that bucket, rasterised on first use; null when the atlas is full.
  const AtlasGlyph* glyph(const FontFace& face, int glyph, int bucket);
  // Texture coordinates (0..1) of the middle of the white patch.
  Vec2 whiteUv() const;
  Vec2 uv(Vec2 texel) const { return texel / Vec2{kWidth, static_cast<float>(height_)}; }

  // Made on first use: a run that draws no text (headless) keeps no atlas.
  const TexturePtr& texture() const;
  uint64_t generation() const { return generation_; }
  size_t glyphCount() const { return glyphs_.size(); }
  void clear();

 private:
  struct Key {
    const FontFace* face;
    int glyph;
    int bucket;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Shelf {
    int y, height, x;
  };
  bool allocate(int w, int h, int& x, int& y);
  void grow();
  void makeTexture() const;

  mutable TexturePtr texture_;
  int height_ = kInitialHeight;
  std::vector<Shelf> shelves_;
  int nextShelfY_ = 0;
  uint64_t generation_ = 0;
  std::unordered_map<Key, AtlasGlyph, KeyHash> glyphs_;
};

}  // namespace dl
