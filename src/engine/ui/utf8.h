#pragma once
// UTF-8 decoding for text drawing. Malformed bytes become U+FFFD one byte at a time, so a
// stray Latin-1 byte costs one replacement glyph rather than the rest of the line.
#include <cstdint>
#include <string_view>

namespace dl {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes the code point at `pos` and moves `pos` past it. `pos` must be below text.size().
char32_t decodeUtf8(std::string_view text, size_t& pos);

}  // namespace dl
