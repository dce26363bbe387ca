#include "engine/core/device.h"

#include "engine/core/log.h"

namespace dl {

int Device::randomRange(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(rng_);
}

float Device::randomRange(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(rng_);
}

bool isOpenableUrl(const std::string& url) {
  bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  if (!scheme || url.size() > 2048) return false;
  for (unsigned char c : url)
    if (c <= ' ' || c == 0x7f || c == '"' || c == '\\') return false;
  return url.find("://") + 3 < url.size();
}

bool HeadlessDevice::openUrl(const std::string& url) {
  if (!isOpenableUrl(url)) {
    log("refused to open link: " + url);
    return false;
  }
  openedUrls.push_back(url);
  return true;
}

}  // namespace dl
