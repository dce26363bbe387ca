/*
 * Keeps ride recordings on disk through one writer thread. keep() queues a ride under the mutex
 * and wakes run(), which takes rides in order and hands them to write(): that replaces the last
 * ride, then weighs a completed one against the best on disk, and trim() drops the oldest bests
 * beyond the limit. wake_ signals work or stopping, idle_ an empty queue with nothing in hand.
 * ghostOf() reads the files on the caller's thread without the mutex, so call flush() first if a
 * ride just handed over must count.
 */
#include "game/scenes/replay_shelf.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/plain_file.h"
#include "game/gameplay/best_times.h"

namespace game {

std::optional<RideTape> readTapeFile(const std::filesystem::path& file, std::string& why) {
  // Read one byte past the limit, so an oversized file is told apart from a damaged one.
  std::optional<std::string> bytes = dl::readPlainFile(file, kTapeMaxBytes + 1, why);
  if (!bytes) {
    // Depends on the word "larger" in readPlainFile's message; with other wording its own text
    // would reach the caller.
    if (why.find("larger") != std::string::npos)
      why = "the file is too large for a recording (over " + std::to_string(kTapeMaxBytes) +
            " bytes)";
    return std::nullopt;
  }
  return decodeTape(*bytes, why);
}

bool writeFileWhole(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::path temp = file;
  temp += ".part";
  {
    // The inner scope closes the stream, so the temporary file is no longer open when it is
    // renamed.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      std::error_code ec;
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);  // replaces the old file in one step
  if (ec) std::filesystem::remove(temp, ec);
  return !ec;
}

ReplayShelf::ReplayShelf(std::filesystem::path dir) : dir_(std::move(dir)) {
  // Started in the body, when the mutex, queue and flags that run() uses already exist.
  thread_ = std::thread([this] { run(); });
}

ReplayShelf::~ReplayShelf() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

std::filesystem::path ReplayShelf::bestFile(int mode, int level, int bike) const {
  return dir_ / ("best-" + std::to_string(mode) + "-" + std::to_string(level) + "-" +
                 std::to_string(bike) + ".ride");
}

void ReplayShelf::keep(std::shared_ptr<const RideTape> tape, GhostTrack track) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back({std::move(tape), std::move(track)});
  }
  wake_.notify_all();
}

void ReplayShelf::flush() {
  std::unique_lock lock(mutex_);
  // The ride being written has already left the queue, so an empty queue alone does not mean that
  // the disk is up to date.
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void ReplayShelf::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, and everything is written
    Finished ride = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    // Unlocked while the disk works, so that keep() does not wait for a write.
    lock.unlock();
    write(ride);
    lock.lock();
    busy_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
}

std::optional<GhostTrack> ReplayShelf::ghostOf(int mode, int level, int bike, uint64_t levelHash,
                                               const std::string& build) const {
  std::string why;
  const std::filesystem::path best = bestFile(mode, level, bike);
  auto tape = readTapeFile(best, why);
  if (!tape || tape->header.levelHash != levelHash || tape->header.build != build) return {};
  std::filesystem::path file = best;
  file.replace_extension(".track");
  std::optional<std::string> bytes = dl::readPlainFile(file, kTapeMaxBytes, why);
  if (!bytes) return {};
  return decodeTrack(*bytes, why);
}

void ReplayShelf::write(const Finished& ride) {
  const RideTape& tape = *ride.tape;
  const std::string bytes = encodeTape(tape);
  if (bytes.size() > kTapeMaxBytes) {
    dl::log("replays: a ride of " + std::to_string(bytes.size()) + " bytes is too long to keep");
    return;
  }
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  if (!writeFileWhole(lastFile(), bytes)) {
    dl::log("replays: cannot write " + lastFile().string());
    return;
  }
  const TapeHeader& h = tape.header;
  if (h.end != TapeEnd::Completed || h.time <= 0) return;
  const std::filesystem::path best = bestFile(h.mode, h.level, h.bike);
  std::string why;
  if (auto kept = readTapeFile(best, why)) {
    const int old = kept->header.time;
    // With 50 kept, a 48 wins where less is better and a 52 where more is; an equal time is not
    // better.
    const bool better = moreIsBetter(h.mode) ? h.time > old : h.time < old;
    // A kept run from another level file or build gives way even to a worse one, since ghostOf()
    // would refuse it.
    if (!better && kept->header.levelHash == h.levelHash && kept->header.build == h.build) return;
  }
  // The track first: a best run is never left with the track of another.
  std::filesystem::path track = best;
  track.replace_extension(".track");
  if (!writeFileWhole(track, encodeTrack(ride.track)) || !writeFileWhole(best, bytes))
    dl::log("replays: cannot write " + best.string());
  trim();
}

void ReplayShelf::trim() {
  std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> bests;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir_, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("best-") && name.ends_with(".ride"))
      bests.emplace_back(entry.last_write_time(ec), entry.path());
  }
  if (bests.size() <= kMaxBestFiles) return;
  std::sort(bests.begin(), bests.end());
  // With 66 bests, i + 64 < 66 holds for 0 and 1, so the two oldest by write time go, each with
  // its track.
  for (size_t i = 0; i + kMaxBestFiles < bests.size(); ++i) {
    std::filesystem::remove(bests[i].second, ec);
    std::filesystem::path track = bests[i].second;
    std::filesystem::remove(track.replace_extension(".track"), ec);
  }
}

}  // namespace game
