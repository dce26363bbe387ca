#pragma once
// A recording of the master bus: every frame the mixer hands to the sound card (or mixes
// offline), written to a WAV file of 32-bit float stereo at the mixing rate.
//
// Threading contract: push() belongs to the mixing thread and never waits or allocates: it
// copies into a ring that holds a few seconds; frames that find it full are dropped and counted.
// drain() and finish() belong to the main thread, which moves the ring's frames into the file
// once per frame. The object must outlive the mixing thread's last push(): the mixer keeps it
// until its device is closed.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace dl {

class MixRecorder {
 public:
  // Creates `file` with a header whose sizes finish() fills in. Null, with `error` set, when the
  // file cannot be written.
  static std::unique_ptr<MixRecorder> create(const std::filesystem::path& file, std::string& error);
  ~MixRecorder();
  MixRecorder(const MixRecorder&) = delete;
  MixRecorder& operator=(const MixRecorder&) = delete;

  // Mixing thread.
  void push(const float* stereo, int frames);

  // Main thread: writes what the ring holds to the file.
  void drain();
  // Main thread: drains, completes the header and closes the file. False if any write failed.
  // Later pushes are kept out of the file.
  bool finish();

  uint64_t framesWritten() const { return written_; }
  uint64_t framesDropped() const { return dropped_.load(std::memory_order_relaxed); }
  const std::filesystem::path& file() const { return path_; }

 private:
  MixRecorder() = default;

  std::filesystem::path path_;
  std::FILE* out_ = nullptr;
  bool failed_ = false;
  uint64_t written_ = 0;  // frames in the file

  std::vector<float> ring_;  // a power of two of floats
  uint64_t mask_ = 0;
  std::atomic<uint64_t> head_{0};  // floats pushed (mixing thread writes)
  std::atomic<uint64_t> tail_{0};  // floats drained (main thread writes)
  std::atomic<uint64_t> dropped_{0};
};

}  // namespace dl
