/*
 * Starts the playback of a recorded ride and turns its end into an exit status. startReplay checks
 * the tape against this build and the levels at hand before it hands it to the engine's
 * RidePlayback system; replayRunning and replayOutcome look that same system up again, so nothing
 * is kept here between calls. Status 2 stands for a refused recording, 1 for one that stopped
 * early or ended in another state, 0 for a match.
 */
#include "app/replay_run.h"

#include <cstdio>

#include "app/state_hash.h"
#include "engine/core/log.h"
#include "game/gameplay/ride_recording.h"
#include "game/scenes/replay_shelf.h"

namespace dl {
namespace {

const game::LevelFile* levelOf(const game::LevelFolder& folder, int mode, int level) {
  // Mode 2 ignores the number: a tape of mode 2, level 7 gets that mode's first entry. The pointer
  // leads into `folder`.
  for (const game::LevelFile& l : folder.levels)
    if (static_cast<int>(l.mode) == mode && (mode == 2 || l.level == level)) return &l;
  return nullptr;
}

}  // namespace

std::optional<int> startReplay(Engine& engine, const std::string& file,
                               const game::LevelFolder& folder) {
  std::string why;
  std::optional<game::RideTape> tape = game::readTapeFile(file, why);
  auto refuse = [&](const std::string& reason) {
    logError("dirtline: cannot replay " + file + ": " + reason);
    return 2;
  };
  if (!tape) return refuse(why);
  const game::TapeHeader& h = tape->header;
  if (h.build != game::programBuild())
    return refuse("it was recorded by build " + h.build + ", this is build " +
                  game::programBuild());
  const game::LevelFile* level = levelOf(folder, h.mode, h.level);
  if (!level)
    return refuse("there is no level " + std::to_string(h.level) + " of mode " +
                  std::to_string(h.mode) + " here");
  if (level->contentHash != h.levelHash)
    return refuse("the level file " + level->file + " differs from the one ridden");
  // The tape is moved out here, so `h`, which refers into it, must not be read afterwards.
  systemOf<game::RidePlayback>(engine).start(std::move(*tape));
  return std::nullopt;
}

bool replayRunning(Engine& engine) {
  auto* p = findSystemOf<game::RidePlayback>(engine);
  return p && p->playing();
}

int replayOutcome(Engine& engine) {
  auto* p = findSystemOf<game::RidePlayback>(engine);
  if (!p) return 1;
  const game::PlaybackResult& r = p->result();
  // A refusal that the playback itself reports gives the same status as one by startReplay.
  if (!r.refused.empty()) {
    logError("dirtline: cannot replay: " + r.refused);
    return 2;
  }
  if (!r.ran) {
    std::printf("replay: ended before its last frame (%u of %zu)\n", p->frame(),
                p->tape().frames.size());
    return 1;
  }
  std::printf("replay: state %s, recorded %s: %s\n", hexHash(r.hash).c_str(),
              hexHash(p->tape().header.finalHash).c_str(), r.matched ? "same" : "differs");
  return r.matched ? 0 : 1;
}

}  // namespace dl
