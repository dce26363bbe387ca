#include "engine/core/device.h"

#include "engine/core/log.h"

namespace dl {

int Device::randomRange(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes both its ends, hence the minus one: (0, 3) draws 0, 1 or 2.
  return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(rng_);
}

float Device::randomRange(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(rng_);
}

namespace {

// The code point of the UTF-8 sequence at `i` (advancing `i`), or -1 when it is not valid UTF-8.
long nextCodePoint(const std::string& s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = byte(i);
  // The lead byte's high bits tell how many continuation bytes follow; -1 marks a byte that cannot
  // start a sequence.
  int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
  // Refuses a sequence cut off by the end of the string. The caller must pass i below s.size().
  if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) return -1;
  // Keeps only the lead byte's payload bits. For c3 a9 that is 3, and the loop then makes (3 << 6)
  // | 0x29 = 0xe9.
  long cp = extra == 0 ? b : b & (0x3f >> extra);
  for (int k = 1; k <= extra; ++k) {
    if ((byte(i + static_cast<size_t>(k)) & 0xc0) != 0x80) return -1;
    cp = (cp << 6) | (byte(i + static_cast<size_t>(k)) & 0x3f);
  }
  static constexpr long kMin[] = {0, 0x80, 0x800, 0x10000};
  // Refuses overlong forms, such as c0 af for "/", as well as surrogates and values past the
  // Unicode range.
  if (cp < kMin[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return -1;
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

// Characters that make a link read differently from where it leads: controls, and the marks
// that reorder text right to left (an override can show "moc.elgoog" as "google.com").
bool misleading(long cp) {
  return cp <= 0x20 || (cp >= 0x7f && cp <= 0x9f) || cp == 0x061c || cp == 0x200e || cp == 0x200f ||
         (cp >= 0x202a && cp <= 0x202e) || (cp >= 0x2066 && cp <= 0x2069);
}

}  // namespace

bool isOpenableUrl(const std::string& url) {
  bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  if (!scheme || url.size() > 2048) return false;
  for (size_t i = 0; i < url.size();) {
    const long cp = nextCodePoint(url, i);
    if (cp < 0 || misleading(cp) || cp == '"' || cp == '\\') return false;
  }
  return url.find("://") + 3 < url.size();
}

std::string escapedForLog(const std::string& text) {
  std::string out;
  // Unsigned, so that c >> 4 stays within 0 to 15 as an index. A newline comes out as \x0a, and a
  // backslash as \x5c so that it cannot pass for an escape.
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      out += static_cast<char>(c);
    } else {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool HeadlessDevice::openUrl(const std::string& url) {
  if (!isOpenableUrl(url)) {
    logWarning("refused to open link: " + escapedForLog(url));
    return false;
  }
  log("opened link: " + url);
  openedUrls.push_back(url);
  return true;
}

}  // namespace dl
