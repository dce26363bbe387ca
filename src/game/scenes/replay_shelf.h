#pragma once
// The recordings kept in the data folder's replays/: the last ride, and the best run of each
// level and bike (the fastest finish; in pro mode the most time left). Files are written on a
// thread of their own, each whole or not at all (a temporary file renamed over the old one).
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "game/gameplay/ghost_track.h"
#include "game/gameplay/ride_tape.h"

namespace game {

// A recording read from a file, or nothing with `why` set to one line.
std::optional<RideTape> readTapeFile(const std::filesystem::path& file, std::string& why);
// Writes `bytes` to `file` whole or not at all.
bool writeFileWhole(const std::filesystem::path& file, const std::string& bytes);

class ReplayShelf {
 public:
  explicit ReplayShelf(std::filesystem::path dir);
  ~ReplayShelf();  // writes what it was given, then stops
  ReplayShelf(const ReplayShelf&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  std::filesystem::path lastFile() const { return dir_ / "last.ride"; }
  std::filesystem::path bestFile(int mode, int level, int bike) const;

  // Hands a finished ride (and the bike's track, kept with a best run for its ghost) to the
  // writer; returns at once.
  void keep(std::shared_ptr<const RideTape> tape, GhostTrack track = {});
  void keep(RideTape tape, GhostTrack track = {}) {
    keep(std::make_shared<const RideTape>(std::move(tape)), std::move(track));
  }
  // The ghost of the best run of a level and bike: its track, when a best run recorded by
  // this build on this level file is kept (read here, on the caller's thread).
  std::optional<GhostTrack> ghostOf(int mode, int level, int bike, uint64_t levelHash,
                                    const std::string& build) const;
  // Waits until everything handed over is written (tests, the end of a run).
  void flush();

  // Best runs kept at most: the oldest others go when a new one would pass it.
  static constexpr size_t kMaxBestFiles = 64;

 private:
  void run();
  struct Finished {
    std::shared_ptr<const RideTape> tape;
    GhostTrack track;
  };
  void write(const Finished& ride);
  void trim();
  std::filesystem::path dir_;
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Finished> queue_;
  bool busy_ = false, stopping_ = false;
  std::thread thread_;
};

}  // namespace game
