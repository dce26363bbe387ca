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
  // For a face of capitals: raises the ascent so that a capital's height sits in the middle of
  // the line (the text block is centred in its rect, and these faces leave little room above).
  void centreCapitals();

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

// The faces the UI draws with, loaded on first use: regular and bold for running text, and a
// display face for titles, buttons and figures.
class FontSet {
 public:
  FontSet(std::string regularPath, std::string boldPath, std::string displayPath = {});
  // DejaVu Sans for text and Bebas Neue for display, shared by every engine of the process.
  static std::shared_ptr<FontSet> standard();

  // Null when the regular file is missing (logged once); bold falls back to regular, display to
  // bold.
  const FontFace* face(bool bold, bool display = false);

 private:
  const FontFace* loadOnce(const std::string& path, std::unique_ptr<FontFace>& slot, bool& tried);
  std::string regularPath_, boldPath_, displayPath_;
  std::unique_ptr<FontFace> regular_, bold_, display_;
  bool triedRegular_ = false, triedBold_ = false, triedDisplay_ = false;
};

}  // namespace dl
