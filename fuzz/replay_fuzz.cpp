// Any bytes as a ride recording: the reader must refuse them with a reason or return a tape,
// never crash, hang, read out of bounds or take more memory than its limits. Each input is
// read twice: as it is (mostly stopped by the checksum), and with a good checksum put on its
// end, so the header, frame and event readers behind it are reached. A tape that is read back
// must come out of the writer as the same tape.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/gameplay/ride_tape.h"

namespace {

void readOne(const std::string& bytes) {
  std::string why;
  auto tape = game::decodeTape(bytes, why);
  if (!tape) {
    if (why.empty()) std::abort();  // refused without saying why
    return;
  }
  if (tape->frames.size() > game::kTapeMaxFrames || tape->events.size() > game::kTapeMaxEvents)
    std::abort();
  std::string again;
  auto back = game::decodeTape(game::encodeTape(*tape), again);
  if (!back || !(*back == *tape)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  readOne(bytes);
  std::string sealed = bytes;
  const uint64_t sum = game::contentHash(sealed);
  for (int i = 0; i < 8; ++i)
    sealed.push_back(static_cast<char>(sum >> (8 * i)));
  readOne(sealed);
  return 0;
}
