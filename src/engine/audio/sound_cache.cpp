/*
 * Stores clips as files of a raw header followed by raw samples, and reads them back only if every
 * check passes. load() tests name, header, size and checksum in turn and returns nothing at the
 * first mismatch. store() writes a temporary file and renames it onto the target once it is
 * complete.
 */
#include "engine/audio/sound_cache.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cctype>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

namespace dl {
namespace {

constexpr std::array<char, 8> kMagic = {'D', 'L', 'S', 'O', 'U', 'N', 'D', '1'};
// Longer than any sound the game makes (a minute of stereo): a bigger count is damage.
constexpr uint64_t kMaxSamples = 60ull * 48000 * 2;

// Written and read as raw memory, so field order, sizes and byte order are the file format: 8 + 8
// + 4 + 4 + 8 + 8 = 40 bytes.
struct Header {
  std::array<char, 8> magic;
  uint64_t key;
  uint32_t sampleRate, channels;
  uint64_t count, checksum;
};

uint64_t checksum(const std::vector<float>& samples) {
  // FNV-1a over the bytes.
  uint64_t h = 0xcbf29ce484222325ull;
  const auto* bytes = reinterpret_cast<const unsigned char*>(samples.data());
  for (size_t i = 0; i < samples.size() * sizeof(float); ++i) {
    h ^= bytes[i];
    h *= 0x100000001b3ull;
  }
  return h;
}

// The name becomes a file name, so separators and dots are refused and the path stays directly
// under the folder.
bool usableName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}

}  // namespace

SoundCache::SoundCache(std::filesystem::path folder, uint64_t key)
    : folder_(std::move(folder)), key_(key) {}

std::filesystem::path SoundCache::fileFor(std::string_view name) const {
  return folder_ / (std::string(name) + ".clip");
}

std::optional<AudioClip> SoundCache::load(std::string_view name) const {
  if (!usableName(name)) return std::nullopt;
  std::ifstream in(fileFor(name), std::ios::binary);
  Header h{};
  // A file that could not be opened fails this read too, so a missing file needs no test of its
  // own.
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return std::nullopt;
  // The count is checked before the resize below, so a damaged header cannot ask for more than
  // 5,760,000 samples, about 23 MB.
  if (h.magic != kMagic || h.key != key_ || h.count == 0 || h.count > kMaxSamples ||
      h.channels < 1 || h.channels > 2 || h.sampleRate < 8000 || h.sampleRate > 192000)
    return std::nullopt;
  AudioClip clip;
  clip.name = std::string(name);
  clip.sampleRate = static_cast<int>(h.sampleRate);
  clip.channels = static_cast<int>(h.channels);
  clip.samples.resize(h.count);
  if (!in.read(reinterpret_cast<char*>(clip.samples.data()),
               static_cast<std::streamsize>(h.count * sizeof(float))))
    return std::nullopt;
  if (in.peek() != std::char_traits<char>::eof()) return std::nullopt;  // longer than it says
  if (checksum(clip.samples) != h.checksum) return std::nullopt;
  return clip;
}

bool SoundCache::store(const AudioClip& clip) const {
  if (!usableName(clip.name) || clip.samples.empty() || clip.samples.size() > kMaxSamples)
    return false;
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) return false;
  // A name of its own per writer: two copies of the game may store the same sound at once.
  static std::atomic<unsigned> serial{0};
  const std::filesystem::path target = fileFor(clip.name);
  std::filesystem::path temporary = target;
  // The process id separates running programs and the serial separates threads; staying in the
  // same folder keeps the rename within one file system.
  temporary += ".tmp" + std::to_string(getpid()) + "-" + std::to_string(serial++);
  Header h{kMagic,
           key_,
           static_cast<uint32_t>(clip.sampleRate),
           static_cast<uint32_t>(clip.channels),
           clip.samples.size(),
           checksum(clip.samples)};
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(reinterpret_cast<const char*>(clip.samples.data()),
              static_cast<std::streamsize>(clip.samples.size() * sizeof(float)));
    out.close();
    // Tested after close(), because buffered data may fail to reach the file only then.
    if (!out) {
      std::filesystem::remove(temporary, ec);
      return false;
    }
  }
  std::filesystem::rename(temporary, target, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace dl
