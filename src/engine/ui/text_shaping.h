#pragma once
// Lines of text turned into glyphs at pen positions, in reference units. Width is what the pen
// travels: the sum of the advances and the kerning between neighbours, without the glyphs'
// overhang (so "iii" and "MMM" compare as a reader expects, and widths add up exactly).
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vec.h"

namespace dl {

class FontFace;
class FontSet;

struct ShapedGlyph {
  int glyph = 0;
  int line = 0;
  float x = 0;  // pen position from the start of its line
};

struct ShapedText {
  std::vector<ShapedGlyph> glyphs;
  std::vector<float> lineWidths;
  float unitsToPixels = 0;  // reference units per font unit, at this size
  float ascent = 0;         // baseline of the first line below the block's top
  float lineHeight = 0;
  Vec2 size{0, 0};  // widest line × lines · line height; nothing for empty text
};

// Fills `out` (its storage is reused, to spare the allocator a string per element per frame).
void shapeText(const FontFace& face, std::string_view utf8, float fontSize, ShapedText& out);

// Width and height of the text in reference units; 0×0 without a font.
Vec2 measureText(const FontFace* face, std::string_view utf8, float fontSize);
// The same with the standard UI fonts; needs no GL.
Vec2 measureText(const std::string& utf8, float fontSize, bool bold = false, bool display = false);
Vec2 measureText(FontSet& fonts, std::string_view utf8, float fontSize, bool bold,
                 bool display = false);

}  // namespace dl
