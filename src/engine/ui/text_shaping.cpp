/*
 * Walks UTF-8 text once, placing a glyph per code point at a kerned pen position, line by line;
 * the measuring overloads go through the same walk, so measured sizes follow the shaping rules.
 */
#include "engine/ui/text_shaping.h"

#include <algorithm>

#include "engine/ui/font_face.h"
#include "engine/ui/utf8.h"

namespace dl {

void shapeText(const FontFace& face, std::string_view utf8, float fontSize, ShapedText& out) {
  out.glyphs.clear();
  out.lineWidths.clear();
  float scale = face.emScale(fontSize);
  out.unitsToPixels = scale;
  out.ascent = face.ascent() * scale;
  out.lineHeight = (face.ascent() - face.descent() + face.lineGap()) * scale;
  out.size = {0, 0};
  // The metrics above are already set, so empty text still reports its ascent and line height.
  if (utf8.empty()) return;

  // Pen in font units, scaled once per glyph: the sum stays exact however long the line.
  float pen = 0;
  // -1 means no left neighbour: a line's first glyph gets no kerning.
  int previous = -1;
  int line = 0;
  for (size_t pos = 0; pos < utf8.size();) {
    char32_t cp = decodeUtf8(utf8, pos);
    if (cp == '\n') {
      out.lineWidths.push_back(pen * scale);
      pen = 0;
      previous = -1;
      ++line;
      continue;
    }
    if (cp == '\r') continue;
    if (cp == '\t') cp = ' ';
    int glyph = face.glyphIndex(cp);
    if (previous >= 0) pen += face.kerning(previous, glyph);
    out.glyphs.push_back({glyph, line, pen * scale});
    pen += face.advance(glyph);
    previous = glyph;
  }
  // Closes the last line, which no newline ends: "a\n" gives two widths, the second 0, and two
  // lines of height. It also guarantees max_element a non-empty range.
  out.lineWidths.push_back(pen * scale);
  float widest = *std::max_element(out.lineWidths.begin(), out.lineWidths.end());
  out.size = {widest, out.lineHeight * static_cast<float>(out.lineWidths.size())};
}

Vec2 measureText(const FontFace* face, std::string_view utf8, float fontSize) {
  if (!face) return {0, 0};
  ShapedText shaped;
  shapeText(*face, utf8, fontSize, shaped);
  return shaped.size;
}

Vec2 measureText(FontSet& fonts, std::string_view utf8, float fontSize, bool bold, bool display) {
  return measureText(fonts.face(bold, display), utf8, fontSize);
}

Vec2 measureText(const std::string& utf8, float fontSize, bool bold, bool display) {
  return measureText(*FontSet::standard(), utf8, fontSize, bold, display);
}

}  // namespace dl
