/*
 * Streams float samples from the mixing thread through a single-producer, single-consumer ring
 * into a WAV file. create() writes a header with zero sizes, push() fills the ring, drain()
 * empties it to disk, and finish() patches the sizes in and closes the file. head_ and tail_ count
 * floats and are masked only when indexing; each is stored by one side, and its release store
 * hands over the samples or the space behind it.
 */
#include "engine/audio/mix_recorder.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

#include "engine/audio/mix_bridge.h"

namespace dl {
namespace {

static_assert(std::endian::native == std::endian::little, "WAV samples are written as they lie");

constexpr int kRingSeconds = 6;
// RIFF header, an 18-byte "fmt " chunk for IEEE float, a "fact" chunk, then "data".
constexpr long kRiffSizeAt = 4;
constexpr long kFactFramesAt = 46;
constexpr long kDataSizeAt = 54;
// RIFF and WAVE take 12 bytes, "fmt " 8 + 18, "fact" 8 + 4 and the "data" header 8: 58. The
// offsets above follow from this order, so they change with it.
constexpr size_t kHeaderBytes = 58;

void put16(unsigned char*& p, uint16_t v) {
  *p++ = uint8_t(v);
  *p++ = uint8_t(v >> 8);
}
void put32(unsigned char*& p, uint32_t v) {
  for (int b = 0; b < 4; ++b)
    *p++ = uint8_t(v >> (8 * b));
}
void putTag(unsigned char*& p, const char* tag) {
  std::memcpy(p, tag, 4);
  p += 4;
}

bool patch32(std::FILE* f, long at, uint32_t v) {
  unsigned char bytes[4];
  unsigned char* p = bytes;
  put32(p, v);
  return std::fseek(f, at, SEEK_SET) == 0 && std::fwrite(bytes, 1, 4, f) == 4;
}

}  // namespace

std::unique_ptr<MixRecorder> MixRecorder::create(const std::filesystem::path& file,
                                                 std::string& error) {
  std::unique_ptr<MixRecorder> r(new MixRecorder());
  r->path_ = file;
  r->out_ = std::fopen(file.c_str(), "wb");
  if (!r->out_) {
    error = "cannot write " + file.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  unsigned char header[kHeaderBytes];
  unsigned char* p = header;
  constexpr uint16_t kFloatFormat = 3;
  constexpr uint16_t kBytesPerFrame = kMixChannels * sizeof(float);
  putTag(p, "RIFF");
  put32(p, 0);  // filled in by finish()
  putTag(p, "WAVE");
  putTag(p, "fmt ");
  put32(p, 18);
  put16(p, kFloatFormat);
  put16(p, kMixChannels);
  put32(p, kMixRate);
  put32(p, kMixRate * kBytesPerFrame);
  put16(p, kBytesPerFrame);
  put16(p, 32);
  put16(p, 0);  // no extension
  putTag(p, "fact");
  put32(p, 4);
  put32(p, 0);  // frames, filled in by finish()
  putTag(p, "data");
  put32(p, 0);  // bytes, filled in by finish()
  if (std::fwrite(header, 1, sizeof header, r->out_) != sizeof header) {
    error = "cannot write " + file.string();
    return nullptr;
  }
  // 6 * 44100 * 2 = 529200 floats round up to 1048576, about 11.9 s. The power of two lets `&
  // mask_` stand in for a modulo.
  r->ring_.assign(std::bit_ceil(size_t(kRingSeconds * kMixRate * kMixChannels)), 0.0f);
  r->mask_ = r->ring_.size() - 1;
  return r;
}

MixRecorder::~MixRecorder() {
  finish();
}

void MixRecorder::push(const float* stereo, int frames) {
  const uint64_t n = uint64_t(std::max(frames, 0)) * kMixChannels;
  const uint64_t head = head_.load(std::memory_order_relaxed);
  const uint64_t tail = tail_.load(std::memory_order_acquire);
  // A block that does not fit is dropped whole, so the samples stay in left-right pairs.
  if (head - tail + n > ring_.size()) {
    dropped_.fetch_add(uint64_t(std::max(frames, 0)), std::memory_order_relaxed);
    return;
  }
  for (uint64_t i = 0; i < n; ++i)
    ring_[(head + i) & mask_] = stereo[i];
  head_.store(head + n, std::memory_order_release);
}

void MixRecorder::drain() {
  const uint64_t head = head_.load(std::memory_order_acquire);
  uint64_t tail = tail_.load(std::memory_order_relaxed);
  while (tail < head) {
    // Up to the end of the ring, then from its start.
    const uint64_t from = tail & mask_;
    // With 1000 floats waiting and 576 left before the ring's end, the first pass writes 576 and
    // the second 424.
    const uint64_t run = std::min(head - tail, ring_.size() - from);
    if (out_ && !failed_) {
      failed_ = std::fwrite(ring_.data() + from, sizeof(float), run, out_) != run;
      if (!failed_) written_ += run / kMixChannels;
    }
    // Moves on even after a failed write, so the loop ends and push() keeps finding room.
    tail += run;
  }
  tail_.store(tail, std::memory_order_release);
}

bool MixRecorder::finish() {
  // A repeated call, such as the destructor's after an explicit finish(), just returns the first
  // result.
  if (!out_) return !failed_;
  drain();
  const uint64_t bytes = written_ * kMixChannels * sizeof(float);
  const bool sized = patch32(out_, kRiffSizeAt, uint32_t(kHeaderBytes - 8 + bytes)) &&
                     patch32(out_, kFactFramesAt, uint32_t(written_)) &&
                     patch32(out_, kDataSizeAt, uint32_t(bytes));
  failed_ = !sized || failed_;
  // fclose() stands first in the condition so it runs whatever failed before; it also flushes
  // buffered data, so its own failure counts.
  failed_ = std::fclose(out_) != 0 || failed_;
  out_ = nullptr;
  return !failed_;
}

}  // namespace dl
