/*
 * Turns a ghost track into a checksummed byte string and back, and answers what pose the track
 * holds at a given riding time. Encoding and decoding walk the same layout: marker, sample count,
 * samples, checkpoint count, checkpoint times, then a 64-bit hash of everything before it.
 * Decoding checks that hash before reading any count. Pose lookup relies on samples being in time
 * order, which decoding does not check.
 */
#include "game/gameplay/ghost_track.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/gameplay/ride_tape.h"

namespace game {
namespace {

constexpr std::string_view kMagic = "DLTRACK1";

void put(std::string& out, float v) {
  char b[4];
  std::memcpy(b, &v, 4);
  out.append(b, 4);
}

void put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<char>(v >> (8 * i)));
}

struct In {
  std::string_view bytes;
  size_t at = 0;
  bool get(float& v) {
    if (bytes.size() - at < 4) return false;
    std::memcpy(&v, bytes.data() + at, 4);
    at += 4;
    // A NaN or infinity counts as a failed read, so one such value makes the whole track be
    // refused.
    return std::isfinite(v);
  }
  bool get32(uint32_t& v) {
    if (bytes.size() - at < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i)
      v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    at += 4;
    return true;
  }
};

}  // namespace

std::string encodeTrack(const GhostTrack& track) {
  std::string out(kMagic);
  put32(out, static_cast<uint32_t>(track.samples.size()));
  for (const GhostSample& s : track.samples)
    for (float v : {s.time, s.position.x, s.position.y, s.position.z, s.rotation.x, s.rotation.y,
                    s.rotation.z, s.rotation.w})
      put(out, v);
  put32(out, static_cast<uint32_t>(track.checkpoints.size()));
  for (float t : track.checkpoints)
    put(out, t);
  const uint64_t sum = contentHash(out);
  put32(out, static_cast<uint32_t>(sum));
  put32(out, static_cast<uint32_t>(sum >> 32));
  return out;
}

std::optional<GhostTrack> decodeTrack(std::string_view bytes, std::string& why) {
  // Set up front so that each early return carries it; cleared only on success.
  why = "the ghost's track is damaged";
  // The 16 bytes are two counts of 4 and the hash of 8, so an empty track takes 24 bytes.
  if (bytes.size() < kMagic.size() + 16 || bytes.substr(0, kMagic.size()) != kMagic)
    return std::nullopt;
  const std::string_view body = bytes.substr(0, bytes.size() - 8);
  In sum{bytes.substr(bytes.size() - 8)};
  uint32_t lo = 0, hi = 0;
  sum.get32(lo);
  sum.get32(hi);
  if ((uint64_t(hi) << 32 | lo) != contentHash(body)) return std::nullopt;
  In in{body, kMagic.size()};
  GhostTrack t;
  uint32_t n = 0;
  // A sample is 8 floats, 32 bytes. Checking the count against the bytes left keeps the resize
  // from allocating for samples that are not there.
  if (!in.get32(n) || n > kGhostMaxSamples || n > (body.size() - in.at) / 32) return std::nullopt;
  t.samples.resize(n);
  for (GhostSample& s : t.samples)
    if (!in.get(s.time) || !in.get(s.position.x) || !in.get(s.position.y) ||
        !in.get(s.position.z) || !in.get(s.rotation.x) || !in.get(s.rotation.y) ||
        !in.get(s.rotation.z) || !in.get(s.rotation.w))
      return std::nullopt;
  if (!in.get32(n) || n > kGhostMaxCheckpoints || n > (body.size() - in.at) / 4)
    return std::nullopt;
  t.checkpoints.resize(n);
  for (float& c : t.checkpoints)
    if (!in.get(c)) return std::nullopt;
  if (in.at != body.size()) return std::nullopt;
  why.clear();
  return t;
}

std::optional<GhostSample> poseAt(const GhostTrack& track, float t) {
  const auto& s = track.samples;
  if (s.empty() || t < s.front().time) return std::nullopt;
  // Finds the first sample later than `t`. As `t` is not before the first sample, `after - 1`
  // exists. With samples at 1.0 and 1.5, `t` = 1.2 gives k = 0.4.
  auto after = std::upper_bound(s.begin(), s.end(), t,
                                [](float v, const GhostSample& g) { return v < g.time; });
  if (after == s.end()) return s.back();
  const GhostSample& b = *after;
  const GhostSample& a = *(after - 1);
  const float span = b.time - a.time;
  const float k = span > 1e-6f ? (t - a.time) / span : 0.0f;
  GhostSample out;
  out.time = t;
  out.position = a.position + (b.position - a.position) * k;
  out.rotation = glm::slerp(a.rotation, b.rotation, k);
  return out;
}

std::string gapFigure(float seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%.2f", seconds < 0 ? "-" : "+", std::fabs(seconds));
  return text;
}

}  // namespace game
