// Any bytes as a level file: the reader and the checker must answer with issues or a level,
// never crash, hang, read out of bounds or overflow. A level that passes must also keep the
// limits the ride relies on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/level/level_limits.h"
#include "game/level/level_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  game::LevelResult r = game::parseLevelText(text, "fuzz.json");
  if (r.level) {
    namespace lim = game::level_limits;
    const game::LevelFile& l = *r.level;
    if (!r.issues.empty() || l.ramps.size() > lim::kMaxRamps || l.props.size() > lim::kMaxProps ||
        l.ground.size() > lim::kMaxGround || l.decor.size() > lim::kMaxDecor || l.path.size() < 2 ||
        !l.start)
      std::abort();  // a level was let through that the checker should have refused
  }
  for (const game::LevelIssue& issue : r.issues)
    (void)game::formatIssue(issue);
  return 0;
}
