#pragma once
// A TrueType face (stb_truetype underneath): metrics, kerning and glyph rasters. Metrics are
// in font units; multiply by emScale(size) for pixels. Caches fill as glyphs are met, so a face
// belongs to the main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace dl {

// A glyph's coverage raster, one byte per pixel, placed relative to the pen on the baseline
// (y down, as rasters go).
struct GlyphRaster {
  int width = 0, height = 0;
  int left = 0, top = 0;
  std::vector<uint8_t> coverage;
};

class FontFace {
 public:
  // Reads a font file; null, with a line in the log saying why, when it cannot.
  static std::unique_ptr<FontFace> load(const std::string& path);
  ~FontFace();

  float emScale(float emPixels) const;  // font units to pixels at that em size
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }  // below the baseline: negative
  float lineGap() const { return lineGap_; }

  int glyphIndex(char32_t codepoint) const;  // 0 (the missing-glyph box) when absent
  float advance(int glyph) const;
  float kerning(int left, int right) const;  // added to the advance between the two
  GlyphRaster rasterize(int glyph, float scale) const;

 private:
  struct Impl;
  explicit FontFace(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
  int asciiGlyph_[128] = {};
  mutable std::unordered_map<char32_t, int> glyphs_;
  mutable std::vector<float> advances_;  // by glyph index; negative until looked up
  mutable std::unordered_map<uint64_t, float> kerning_;
};

// The regular and bold faces the UI draws with, loaded on first use.
class FontSet {
 public:
  FontSet(std::string regularPath, std::string boldPath);
  // DejaVu Sans, shared by every engine of the process.
  static std::shared_ptr<FontSet> standard();

  // Null when the regular file is missing (logged once); bold falls back to regular.
  const FontFace* face(bool bold);

 private:
  const FontFace* loadOnce(const std::string& path, std::unique_ptr<FontFace>& slot, bool& tried);
  std::string regularPath_, boldPath_;
  std::unique_ptr<FontFace> regular_, bold_;
  bool triedRegular_ = false, triedBold_ = false;
};

}  // namespace dl
