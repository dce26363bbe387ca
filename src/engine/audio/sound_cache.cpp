#include "engine/audio/sound_cache.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/core/fnv_hash.h"
#include "engine/core/plain_file.h"

namespace dl {
namespace {

// The last character is the format's version: 1 held 32-bit floats, 2 holds 16-bit samples and
// a scale.
constexpr std::array<char, 8> kMagic = {'D', 'L', 'S', 'O', 'U', 'N', 'D', '2'};
// Longer than any sound the game makes (a minute of stereo): a bigger count is damage.
constexpr uint64_t kMaxSamples = 60ull * 48000 * 2;

struct Header {
  std::array<char, 8> magic;
  uint64_t key;
  uint32_t sampleRate, channels;
  uint64_t count, checksum;
  float scale;
  uint32_t unused;
};

uint64_t checksum(const AudioClip& clip) {
  const uint64_t h = fnv1a(clip.pcm.data(), clip.pcm.size() * sizeof(int16_t));
  return fnv1a(&clip.scale, sizeof clip.scale, h);
}

// The name becomes a file name, so separators and dots are refused and the path stays directly
// under the folder.
bool usableName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}

// A sound is at least 10 ms long; anything shorter is not one the game makes.
constexpr uint64_t kMinFrames(int sampleRate) {
  return static_cast<uint64_t>(sampleRate / 100);
}

constexpr const char* kTemporaryMark = ".tmp";

// A scale the mixer can play: a power of two whose loudest sample stays within a bound. A clip
// may be mastered above full scale for a quiet channel (the ride's music plays at 0.03 of its
// level), so the bound is that headroom, not 1; a forged 1e30, an infinity or a NaN is refused.
constexpr float kMaxSample = 64.0f;

bool playableScale(float scale) {
  if (!(scale > 0.0f && scale * 32768.0f <= kMaxSample)) return false;  // NaN fails too
  int exponent = 0;
  return std::frexp(scale, &exponent) == 0.5f && exponent > -60;
}

bool readAll(int fd, void* data, size_t size) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    ssize_t n = ::read(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

SoundCache::SoundCache(std::filesystem::path folder, uint64_t key, SoundCacheSettings settings)
    : folder_(std::move(folder)),
      key_(key),
      sampleRate_(settings.sampleRate),
      freeMargin_(settings.freeMarginBytes),
      writable_(settings.writable) {}

void SoundCache::allowWrites() {
  writable_.store(true);
}

std::filesystem::path SoundCache::fileFor(std::string_view name) const {
  return folder_ / (std::string(name) + ".clip");
}

std::optional<AudioClip> SoundCache::load(std::string_view name) const {
  if (!usableName(name)) return std::nullopt;
  std::string why;
  const int fd = openPlainFile(fileFor(name), PlainFileMode::Read, why);
  if (fd < 0) return std::nullopt;
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  // Everything the header claims is checked against what the game makes, and the file's length
  // against the header, before anything is allocated: a forged or damaged file costs nothing.
  Header h{};
  struct stat st {};
  if (!readAll(fd, &h, sizeof h) || ::fstat(fd, &st) != 0) return std::nullopt;
  if (h.magic != kMagic || h.key != key_ || h.channels < 1 || h.channels > 2 ||
      h.sampleRate != static_cast<uint32_t>(sampleRate_) || h.count % h.channels != 0 ||
      h.count < h.channels * kMinFrames(sampleRate_) || h.count > kMaxSamples)
    return std::nullopt;
  if (static_cast<uint64_t>(st.st_size) != sizeof h + h.count * sizeof(int16_t) ||
      !playableScale(h.scale))
    return std::nullopt;  // cut short, longer than it says, or too loud to play
  AudioClip clip;
  clip.name = std::string(name);
  clip.sampleRate = static_cast<int>(h.sampleRate);
  clip.channels = static_cast<int>(h.channels);
  clip.scale = h.scale;
  clip.pcm.resize(h.count);
  if (!readAll(fd, clip.pcm.data(), h.count * sizeof(int16_t))) return std::nullopt;
  if (checksum(clip) != h.checksum) return std::nullopt;
  return clip;
}

bool SoundCache::store(const AudioClip& clip) const {
  if (!writable_.load() || !usableName(clip.name) || clip.sampleRate != sampleRate_ ||
      clip.channels < 1 || clip.channels > 2 || clip.pcm.empty() || clip.pcm.size() > kMaxSamples ||
      !playableScale(clip.scale))
    return false;
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) return false;
  const uint64_t bytes = sizeof(Header) + clip.pcm.size() * sizeof(int16_t);
  // The player's progress needs the disk more than a copy of a sound does: nothing is written
  // unless the disk keeps its margin afterwards.
  struct statvfs fsInfo {};
  if (::statvfs(folder_.c_str(), &fsInfo) != 0 ||
      static_cast<uint64_t>(fsInfo.f_bavail) * fsInfo.f_frsize < bytes + freeMargin_)
    return false;
  // A name of its own per writer: two copies of the game may store the same sound at once.
  static std::atomic<unsigned> serial{0};
  const std::filesystem::path target = fileFor(clip.name);
  std::filesystem::path temporary = target;
  temporary += kTemporaryMark + std::to_string(getpid()) + "-" + std::to_string(serial++);
  Header h{kMagic,
           key_,
           static_cast<uint32_t>(clip.sampleRate),
           static_cast<uint32_t>(clip.channels),
           clip.pcm.size(),
           checksum(clip),
           clip.scale,
           0};
  const int fd =
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool written = writeAll(fd, &h, sizeof h) &&
                 writeAll(fd, clip.pcm.data(), clip.pcm.size() * sizeof(int16_t));
  written = ::close(fd) == 0 && written;
  if (written) std::filesystem::rename(temporary, target, ec);
  if (!written || ec) {
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

int SoundCache::sweepTemporaries() const {
  // A temporary is <name>.clip.tmp<pid>-<n>; it is left behind when its writer was killed. One
  // whose writer still runs is another copy of the game at work, unless it is old.
  std::error_code ec;
  int removed = 0;
  const auto now = std::filesystem::file_time_type::clock::now();
  for (auto it = std::filesystem::directory_iterator(folder_, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string file = it->path().filename().string();
    const size_t mark = file.find(kTemporaryMark);
    if (mark == std::string::npos || !it->is_regular_file(ec)) continue;
    const long pid = std::strtol(file.c_str() + mark + std::strlen(kTemporaryMark), nullptr, 10);
    const bool writerGone = pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
    std::error_code timeError;
    const auto written = std::filesystem::last_write_time(it->path(), timeError);
    const bool old = !timeError && now - written > std::chrono::minutes(10);
    if ((writerGone || old) && std::filesystem::remove(it->path(), timeError)) ++removed;
  }
  return removed;
}

}  // namespace dl
