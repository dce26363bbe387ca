/*
 * Turns font files into metrics and glyph rasters through stb_truetype, and picks which loaded
 * face a piece of text gets. load() finds the bytes, by mapping or by reading, and hands them to a
 * face that owns them for as long as it lives. Glyph indices, advances and kerning are then looked
 * up on demand and cached inside const methods, while rasters are built anew on each call. FontSet
 * sits on top, trying each path once and falling back from display to bold to regular.
 */
#include "engine/ui/font_face.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>

#include "engine/core/log.h"
#include "engine/core/plain_file.h"

// Static linkage keeps this copy of the rasteriser private to the UI, whatever else in the
// program carries one.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace dl {

constexpr size_t kMaxFontBytes = 64u << 20;  // the largest system fonts are a few MB

// The font file is mapped, not read: only the tables a run looks at take memory (a headless
// run measures text and draws none), and they are the file's own pages.
struct FontFace::Impl {
  // Points into either the mapping or `copy`. stb_truetype keeps this pointer in `info` and reads
  // through it on each query, so the bytes must stay put as long as the face does.
  const unsigned char* data = nullptr;
  size_t size = 0;
  void* mapped = nullptr;
  std::vector<unsigned char> copy;  // when the file could not be mapped
  stbtt_fontinfo info{};
  ~Impl() {
    if (mapped) ::munmap(mapped, size);
  }
};

FontFace::FontFace(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &gap);
  ascent_ = static_cast<float>(ascent);
  descent_ = static_cast<float>(descent);
  lineGap_ = static_cast<float>(gap);
  // ASCII is resolved up front, so glyphIndex() answers it without a hash lookup.
  for (int c = 0; c < 128; ++c)
    asciiGlyph_[c] = stbtt_FindGlyphIndex(&impl_->info, c);
  advances_.assign(static_cast<size_t>(std::max(impl_->info.numGlyphs, 1)), -1.0f);
}

// Defined here because destroying impl_ needs the complete Impl, which the header only declares.
FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::load(const std::string& path) {
  std::string why;
  auto impl = std::make_unique<Impl>();
  const int fd = openPlainFile(path, PlainFileMode::Read, why);
  struct stat st {};
  // Whatever fails here, be it the open, the size check or mmap, leaves data null and leads to the
  // plain read below. Zero is excluded because mmap rejects an empty length.
  if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_size > 0 &&
      static_cast<uintmax_t>(st.st_size) <= kMaxFontBytes) {
    void* at = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (at != MAP_FAILED) {
      impl->mapped = at;
      impl->size = static_cast<size_t>(st.st_size);
      impl->data = static_cast<const unsigned char*>(at);
    }
  }
  // A mapping stays valid after its descriptor is closed.
  if (fd >= 0) ::close(fd);
  if (!impl->data) {
    std::optional<std::string> bytes = readPlainFile(path, kMaxFontBytes, why);
    if (!bytes) {
      logWarning("UI font: cannot open " + path + " (" + why + "); text will not be drawn");
      return nullptr;
    }
    impl->copy.assign(bytes->begin(), bytes->end());
    impl->data = impl->copy.data();
    impl->size = impl->copy.size();
  }
  // An empty file can still arrive through the read path; -1 rejects it before stb_truetype looks
  // at any byte.
  int offset = impl->size == 0 ? -1 : stbtt_GetFontOffsetForIndex(impl->data, 0);
  if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data, offset)) {
    logWarning("UI font: " + path + " is not a TrueType font; text will not be drawn");
    return nullptr;
  }
  return std::unique_ptr<FontFace>(new FontFace(std::move(impl)));
}

void FontFace::centreCapitals() {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (!stbtt_GetCodepointBox(&impl_->info, 'H', &x0, &y0, &x1, &y1)) return;
  // The line runs from ascent to descent, so its middle is half a capital's height when ascent =
  // y1 - descent. With y1 = 700 and descent = -200 the ascent becomes 900, and the middle (900 -
  // 200) / 2 = 350. A larger ascent is kept.
  ascent_ = std::max(ascent_, static_cast<float>(y1) - descent_);
}

float FontFace::emScale(float emPixels) const {
  return stbtt_ScaleForMappingEmToPixels(&impl_->info, emPixels);
}

int FontFace::glyphIndex(char32_t codepoint) const {
  if (codepoint < 128) return asciiGlyph_[codepoint];
  auto it = glyphs_.find(codepoint);
  if (it != glyphs_.end()) return it->second;
  int glyph = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint));
  // Absent characters are cached too, as glyph 0, so the font is searched for them once.
  glyphs_.emplace(codepoint, glyph);
  return glyph;
}

float FontFace::advance(int glyph) const {
  if (glyph < 0 || static_cast<size_t>(glyph) >= advances_.size()) return 0.0f;
  float& slot = advances_[static_cast<size_t>(glyph)];
  if (slot < 0) {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, glyph, &advance, &bearing);
    slot = static_cast<float>(advance);
  }
  return slot;
}

float FontFace::kerning(int left, int right) const {
  // The pair is ordered: left 3, right 5 gives 0x0000000300000005. Going through uint32_t stops a
  // negative right from sign-extending over the left half.
  uint64_t key =
      (static_cast<uint64_t>(static_cast<uint32_t>(left)) << 32) | static_cast<uint32_t>(right);
  auto it = kerning_.find(key);
  if (it != kerning_.end()) return it->second;
  float k = static_cast<float>(stbtt_GetGlyphKernAdvance(&impl_->info, left, right));
  return kerning_.emplace(key, k).first->second;
}

GlyphRaster FontFace::rasterize(int glyph, float scale) const {
  GlyphRaster r;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&impl_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
  r.left = x0;
  r.top = y0;
  r.width = x1 - x0;
  r.height = y1 - y0;
  if (r.width <= 0 || r.height <= 0) {
    r.width = r.height = 0;  // a space
    return r;
  }
  // Rows are packed without gaps, so the stride passed below equals the width.
  r.coverage.resize(static_cast<size_t>(r.width) * r.height);
  stbtt_MakeGlyphBitmap(&impl_->info, r.coverage.data(), r.width, r.height, r.width, scale, scale,
                        glyph);
  return r;
}

// ---------------------------------------------------------------- FontSet

FontSet::FontSet(std::string regularPath, std::string boldPath, std::string displayPath)
    : regularPath_(std::move(regularPath)),
      boldPath_(std::move(boldPath)),
      displayPath_(std::move(displayPath)) {}

std::shared_ptr<FontSet> FontSet::standard() {
  static auto fonts =
      std::make_shared<FontSet>("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf");
  return fonts;
}

const FontFace* FontSet::loadOnce(const std::string& path, std::unique_ptr<FontFace>& slot,
                                  bool& tried) {
  if (!tried) {
    // Set before loading, so a failed file is neither retried nor logged again.
    tried = true;
    slot = FontFace::load(path);
  }
  return slot.get();
}

const FontFace* FontSet::face(bool bold, bool display) {
  if (display && !displayPath_.empty()) {
    if (!triedDisplay_) {
      triedDisplay_ = true;
      display_ = FontFace::load(displayPath_);
      // Done once, right after loading, since callers only get a const face.
      if (display_) display_->centreCapitals();
    }
    if (display_) return display_.get();
  }
  const FontFace* regular = loadOnce(regularPath_, regular_, triedRegular_);
  if (!bold && !display) return regular;
  const FontFace* b = loadOnce(boldPath_, bold_, triedBold_);
  return b ? b : regular;
}

}  // namespace dl
