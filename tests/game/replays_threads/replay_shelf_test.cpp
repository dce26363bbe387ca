// The recordings kept in replays/: the last ride always, the best run of a level and bike only
// when it is beaten, every file whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "game/scenes/replay_shelf.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Builds a tape for level 2 and bike 1 with one default frame per unit of time, so a tape of time
// 0 has no frames at all.
RideTape finish(int mode, int time, TapeEnd end = TapeEnd::Completed) {
  RideTape t;
  t.header.mode = mode;
  t.header.level = 2;
  t.header.bike = 1;
  t.header.build = "b";
  t.header.end = end;
  t.header.time = time;
  t.frames.resize(static_cast<size_t>(time));
  return t;
}

// Gives -1 for a tape that can't be read, which stays distinct from the 0 of a failed ride kept
// with time 0.
int keptTime(const fs::path& file) {
  std::string why;
  auto tape = readTapeFile(file, why);
  return tape ? tape->header.time : -1;
}

TEST(ReplayShelf, KeepsTheLastRideAndABestRunOnlyWhenItIsBeaten) {
  // The process id in the name keeps test runs going on at once out of each other's folder, and
  // the removal clears what an earlier run with the same id left.
  const fs::path dir = fs::temp_directory_path() / ("dirtline-shelf-" + std::to_string(getpid()));
  fs::remove_all(dir);
  ReplayShelf shelf(dir / "replays");
  shelf.keep(finish(0, 700));
  shelf.keep(finish(0, 800));  // slower: not the best
  shelf.keep(finish(0, 0, TapeEnd::Failed));
  // The files are read back right after this, so everything kept so far has to be on disk first.
  shelf.flush();
  EXPECT_EQ(keptTime(shelf.lastFile()), 0) << "the failed ride was the last";
  // 700 stands against both later rides: 800 is slower, and the failed ride's 0 is a smaller
  // number but not a completed run.
  EXPECT_EQ(keptTime(shelf.bestFile(0, 2, 1)), 700);
  shelf.keep(finish(0, 650));
  shelf.keep(finish(2, 300));  // pro: more time left is better
  shelf.keep(finish(2, 200));
  shelf.flush();
  EXPECT_EQ(keptTime(shelf.bestFile(0, 2, 1)), 650);
  EXPECT_EQ(keptTime(shelf.bestFile(2, 2, 1)), 300);
  for (const auto& entry : fs::directory_iterator(dir / "replays"))
    EXPECT_NE(entry.path().extension(), ".part") << "no half-written file is left";
  // The name carries mode, level and bike in that order, so this is the track beside the 650 run.
  std::ifstream track(dir / "replays" / "best-0-2-1.track", std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(track), {}};
  std::string why;
  EXPECT_TRUE(decodeTrack(bytes, why)) << "the best run's ghost track is beside it: " << why;
  fs::remove_all(dir);
}

TEST(ReplayShelf, WritesWhatItWasGivenBeforeItGoes) {
  const fs::path dir = fs::temp_directory_path() / ("dirtline-shelf2-" + std::to_string(getpid()));
  fs::remove_all(dir);
  {
    // No flush here: the shelf goes out of scope with five rides handed over, and its destructor
    // has to finish the writing before the files are read.
    ReplayShelf shelf(dir);
    for (int i = 0; i < 5; ++i)
      shelf.keep(finish(1, 100 + i));
  }
  // The times run from 100 to 104, so the last ride is the slowest and the first one stays the
  // best.
  EXPECT_EQ(keptTime(dir / "last.ride"), 104);
  EXPECT_EQ(keptTime(dir / "best-1-2-1.ride"), 100);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace game
