// Writes a few small ride recordings (their body, without the checksum the fuzz target adds)
// into the folder named on the command line: the replay fuzzer's first corpus.
#include <bit>
#include <fstream>
#include <string>

#include "game/gameplay/ride_tape.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  game::RideTape tape;
  tape.header.levelHash = 0x1234;
  tape.header.build = "seed";
  tape.header.end = game::TapeEnd::Completed;
  tape.header.time = 6972;
  for (int i = 0; i < 300; ++i) {
    game::TapeFrame f;
    f.frameTimeBits = std::bit_cast<uint32_t>(1.0f / 60.0f);
    f.held = i > 100 ? 1u : 0u;
    f.down = i == 101 ? 1u : 0u;
    f.verticalBits = std::bit_cast<uint32_t>(i > 50 ? 1.0f : 0.0f);
    f.horizontalBits = std::bit_cast<uint32_t>(static_cast<float>(i % 40) / 40.0f - 0.5f);
    tape.frames.push_back(f);
  }
  tape.events = {{10, 2, game::TapeEventKind::Click, "RideCanvas/BoostOffer/Panel/Decline"},
                 {120, 1, game::TapeEventKind::Reward, ""},
                 {200, 3, game::TapeEventKind::Press, "RideCanvas/Controls/Throttle"}};
  for (size_t cut : {size_t(0), size_t(40), size_t(299)}) {
    game::RideTape t = tape;
    if (cut) t.frames.resize(cut);
    if (cut && cut < 200) t.events.resize(1);
    std::string bytes = game::encodeTape(t);
    bytes.resize(bytes.size() - 8);
    std::ofstream(std::string(argv[1]) + "/seed-" + std::to_string(cut) + ".ride", std::ios::binary)
        << bytes;
  }
  return 0;
}
