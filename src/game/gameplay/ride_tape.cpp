/*
 * Turns a RideTape into a compact string of bytes and back. The layout is magic, version byte,
 * header, frames, events, and an eight-byte hash of all that precedes it. encodeTape() appends the
 * parts through a Writer; decodeTape() checks size, magic, version and hash before a Reader parses
 * the body. Each decode function reads exactly what its encode twin wrote, in the same order, so
 * the two must change together, along with kTapeVersion. Reader calls return false on bad input
 * and leave the reason in error, which decodeTape() passes on.
 */
#include "game/gameplay/ride_tape.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/fnv_hash.h"

namespace game {
namespace {

constexpr std::string_view kMagic = "DLRIDE";

// Which fields of a frame token follow it.
constexpr uint32_t kTime = 1, kHeld = 2, kDown = 4, kUp = 8, kVertical = 16, kHorizontal = 32,
                   kKeysVertical = 64, kKeysHorizontal = 128, kAllFields = 255;

struct Writer {
  std::string out;
  void byte(uint8_t b) { out.push_back(static_cast<char>(b)); }
  // Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC
  // 0x02. Values below 128 take one byte, and a full 64-bit value takes ten.
  void varint(uint64_t v) {
    while (v >= 0x80) {
      byte(static_cast<uint8_t>(v | 0x80));
      v >>= 7;
    }
    byte(static_cast<uint8_t>(v));
  }
  // Folds the sign into the lowest bit so that small negatives stay short: 0, -1, 1, -2 become 0,
  // 1, 2, 3.
  void signedVarint(int64_t v) {
    varint((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63));
  }
  void text(const std::string& s) {
    varint(s.size());
    out += s;
  }
  // Eight bytes, lowest first, whatever the machine's byte order. Used for hashes and doubles,
  // whose high bits are usually set and would make a varint longer.
  void u64(uint64_t v) {
    for (int i = 0; i < 8; ++i)
      byte(static_cast<uint8_t>(v >> (8 * i)));
  }
};

// Reads through a view it does not own, so the bytes must outlive it. After a failure the position
// is left where it stopped, and callers give up.
struct Reader {
  std::string_view in;
  size_t at = 0;
  std::string error;
  bool fail(const std::string& why) {
    // The first reason is kept, since it is the nearest to the cause. Returning false lets callers
    // write return fail(...).
    if (error.empty()) error = why;
    return false;
  }
  bool byte(uint8_t& b) {
    if (at >= in.size()) return fail("the file ends early");
    b = static_cast<uint8_t>(in[at++]);
    return true;
  }
  bool varint(uint64_t& v) {
    v = 0;
    // The shifts run 0, 7, up to 63, so ten bytes are the most a number may take.
    for (int shift = 0; shift < 64; shift += 7) {
      uint8_t b = 0;
      if (!byte(b)) return false;
      v |= static_cast<uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return true;
    }
    return fail("a number runs on too long");
  }
  bool signedVarint(int64_t& v) {
    uint64_t u = 0;
    if (!varint(u)) return false;
    // Undoes the sign folding: 3 gives 1 ^ -1 = -2.
    v = static_cast<int64_t>(u >> 1) ^ -static_cast<int64_t>(u & 1);
    return true;
  }
  bool number(int& v, int64_t lo, int64_t hi, const char* what) {
    int64_t x = 0;
    if (!signedVarint(x)) return false;
    // Checked while still 64 bits wide, so the cast to int below cannot change the value.
    if (x < lo || x > hi) return fail(std::string(what) + " is out of range");
    v = static_cast<int>(x);
    return true;
  }
  bool count(size_t& v, size_t most, const char* what) {
    uint64_t x = 0;
    if (!varint(x)) return false;
    // The limit is tested before callers reserve or copy anything by this count.
    if (x > most) return fail(std::string("too many ") + what);
    v = static_cast<size_t>(x);
    return true;
  }
  bool text(std::string& s, size_t most, const char* what) {
    size_t n = 0;
    if (!count(n, most, what)) return false;
    // Compares with what is left instead of adding n to the position, so the sum cannot overflow.
    if (in.size() - at < n) return fail("the file ends early");
    s.assign(in.substr(at, n));
    at += n;
    return true;
  }
  bool u64(uint64_t& v) {
    v = 0;
    for (int i = 0; i < 8; ++i) {
      uint8_t b = 0;
      if (!byte(b)) return false;
      v |= static_cast<uint64_t>(b) << (8 * i);
    }
    return true;
  }
};

// The bits a value is predicted to have: on the straight line through the two before it.
uint32_t predicted(uint32_t before, uint32_t last) {
  // Unsigned arithmetic wraps, so any bit patterns will do: 100 then 110 predicts 120.
  return 2u * last - before;
}

// Stores only the miss from the prediction: 121 where 120 was expected is a 1 and takes one byte.
// The difference wraps at 32 bits and is read as signed, so one below is -1 and not a huge number.
void putValue(Writer& w, uint32_t value, uint32_t before, uint32_t last) {
  w.signedVarint(static_cast<int32_t>(value - predicted(before, last)));
}

bool getValue(Reader& r, uint32_t& value, uint32_t before, uint32_t last) {
  int64_t d = 0;
  if (!r.signedVarint(d)) return false;
  // putValue() writes nothing outside this range. The addition below wraps the same way and
  // restores the exact bits.
  if (d < INT32_MIN || d > INT32_MAX) return r.fail("a frame value is out of range");
  value = predicted(before, last) + static_cast<uint32_t>(static_cast<int32_t>(d));
  return true;
}

// Writes tokens of two kinds, told apart by the lowest bit. An even token repeats the last frame:
// five repeats are 10. An odd one carries the mask of changed fields, followed by those fields: a
// frame with only a new time starts with 3.
void encodeFrames(Writer& w, const std::vector<TapeFrame>& frames) {
  w.varint(frames.size());
  // The decoder starts from the same two frames, so a tape that opens with all-zero frames can
  // begin with a repeat.
  TapeFrame last, before;  // both all zero before the first frame
  size_t i = 0;
  while (i < frames.size()) {
    size_t run = 0;
    while (i + run < frames.size() && frames[i + run] == last)
      ++run;
    if (run > 0) {
      w.varint(run << 1);  // repeat the previous frame
      i += run;
      continue;
    }
    const TapeFrame& f = frames[i];
    // Frames equal to last went into the run above, and decodeFrames() refuses a token that names
    // no field.
    uint32_t fields = (f.frameTimeBits != last.frameTimeBits ? kTime : 0) |
                      (f.held != last.held ? kHeld : 0) | (f.down != last.down ? kDown : 0) |
                      (f.up != last.up ? kUp : 0) |
                      (f.verticalBits != last.verticalBits ? kVertical : 0) |
                      (f.horizontalBits != last.horizontalBits ? kHorizontal : 0) |
                      (f.keysVerticalBits != last.keysVerticalBits ? kKeysVertical : 0) |
                      (f.keysHorizontalBits != last.keysHorizontalBits ? kKeysHorizontal : 0);
    w.varint((fields << 1) | 1);
    if (fields & kTime) putValue(w, f.frameTimeBits, before.frameTimeBits, last.frameTimeBits);
    // Key masks are written whole: they are sets of bits, and no line through earlier values
    // predicts them.
    if (fields & kHeld) w.varint(f.held);
    if (fields & kDown) w.varint(f.down);
    if (fields & kUp) w.varint(f.up);
    if (fields & kVertical) putValue(w, f.verticalBits, before.verticalBits, last.verticalBits);
    if (fields & kHorizontal)
      putValue(w, f.horizontalBits, before.horizontalBits, last.horizontalBits);
    if (fields & kKeysVertical)
      putValue(w, f.keysVerticalBits, before.keysVerticalBits, last.keysVerticalBits);
    if (fields & kKeysHorizontal)
      putValue(w, f.keysHorizontalBits, before.keysHorizontalBits, last.keysHorizontalBits);
    // Moves on only after a coded frame, not after a run, exactly as decodeFrames() does;
    // otherwise the two would predict different values.
    before = last;
    last = f;
    ++i;
  }
}

bool keyMask(Reader& r, uint32_t& mask) {
  uint64_t v = 0;
  if (!r.varint(v)) return false;
  // Any bit at or above kTapeKeyCount has no entry in the key table, and mask() does not set one.
  if (v >> kTapeKeyCount) return r.fail("a frame names keys the game does not have");
  mask = static_cast<uint32_t>(v);
  return true;
}

bool decodeFrames(Reader& r, std::vector<TapeFrame>& frames) {
  size_t n = 0;
  if (!r.count(n, kTapeMaxFrames, "frames")) return false;
  // Every frame costs at least a bit of the file, so a forged count cannot ask for more memory
  // than the file could fill.
  if (n > (r.in.size() - r.at) * 8 * 128) return r.fail("more frames than the file holds");
  // Reserves at most 65536 frames up front; a longer tape grows the vector as its frames are
  // really read.
  frames.reserve(std::min<size_t>(n, 1u << 16));
  TapeFrame last, before;
  while (frames.size() < n) {
    uint64_t token = 0;
    if (!r.varint(token)) return false;
    if (!(token & 1)) {
      uint64_t run = token >> 1;
      // A run of 0 would add nothing and serves no purpose, and a longer one than the frames still
      // due would overshoot the count.
      if (run == 0 || run > n - frames.size()) return r.fail("a run of frames does not fit");
      frames.insert(frames.end(), static_cast<size_t>(run), last);
      // A repeat leaves the prediction where it was: the line runs through the two frames that
      // were coded last.
      continue;
    }
    uint64_t fields = token >> 1;
    if (fields == 0 || fields > kAllFields) return r.fail("a frame names unknown fields");
    // Starts as a copy, so fields the token does not name keep their last value.
    TapeFrame f = last;
    if ((fields & kTime) && !getValue(r, f.frameTimeBits, before.frameTimeBits, last.frameTimeBits))
      return false;
    if ((fields & kHeld) && !keyMask(r, f.held)) return false;
    if ((fields & kDown) && !keyMask(r, f.down)) return false;
    if ((fields & kUp) && !keyMask(r, f.up)) return false;
    if ((fields & kVertical) &&
        !getValue(r, f.verticalBits, before.verticalBits, last.verticalBits))
      return false;
    if ((fields & kHorizontal) &&
        !getValue(r, f.horizontalBits, before.horizontalBits, last.horizontalBits))
      return false;
    if ((fields & kKeysVertical) &&
        !getValue(r, f.keysVerticalBits, before.keysVerticalBits, last.keysVerticalBits))
      return false;
    if ((fields & kKeysHorizontal) &&
        !getValue(r, f.keysHorizontalBits, before.keysHorizontalBits, last.keysHorizontalBits))
      return false;
    before = last;
    last = f;
    frames.push_back(f);
  }
  return true;
}

// Each event stores its distance from the one before: frames 10, 10 and 14 are written as 10, 0
// and 4. The events must be in frame order, or the unsigned subtraction wraps.
void encodeEvents(Writer& w, const std::vector<TapeEvent>& events) {
  w.varint(events.size());
  uint32_t frame = 0;
  for (const TapeEvent& e : events) {
    w.varint(e.frame - frame);  // events are in frame order
    frame = e.frame;
    // The phase takes the low two bits and the kind the rest: a kind numbered 3 in phase 2 gives
    // 14.
    w.byte(static_cast<uint8_t>((static_cast<uint8_t>(e.kind) << 2) | (e.phase & 3)));
    // Only events of a control have a path; this relies on Reward and NoVideo being numbered after
    // Release.
    if (e.kind <= TapeEventKind::Release) w.text(e.path);
  }
}

bool decodeEvents(Reader& r, std::vector<TapeEvent>& events, size_t frames) {
  size_t n = 0;
  if (!r.count(n, kTapeMaxEvents, "events")) return false;
  // An event takes more than one byte, so a count above the bytes left cannot be true.
  if (n > r.in.size() - r.at) return r.fail("more events than the file holds");
  uint64_t frame = 0;
  for (size_t i = 0; i < n; ++i) {
    TapeEvent e;
    uint64_t step = 0;
    if (!r.varint(step)) return false;
    frame += step;
    // Rules out every event when the tape has no frames.
    if (frame >= frames) return r.fail("an event comes after the last frame");
    e.frame = static_cast<uint32_t>(frame);
    uint8_t b = 0;
    if (!r.byte(b)) return false;
    e.phase = b & 3;
    // Tested before the cast, so that e.kind holds only kinds applyEvents() knows.
    if ((b >> 2) > static_cast<uint8_t>(TapeEventKind::NoVideo))
      return r.fail("an event of an unknown kind");
    e.kind = static_cast<TapeEventKind>(b >> 2);
    if (e.kind <= TapeEventKind::Release) {
      if (!r.text(e.path, kTapeMaxPath, "characters in a control's path")) return false;
      if (e.path.empty()) return r.fail("an event names no control");
    }
    events.push_back(std::move(e));
  }
  return true;
}

// The order of the writes is the format; decodeHeader() reads the same fields in the same order.
void encodeHeader(Writer& w, const TapeHeader& h) {
  w.u64(h.levelHash);
  for (int v : {h.mode, h.level, h.bike, h.rider, h.boosts, h.coins})
    w.signedVarint(v);
  w.text(h.build);
  w.byte(static_cast<uint8_t>(h.end));
  w.signedVarint(h.time);
  w.u64(h.finalHash);
  const TapeClock& c = h.clock;
  for (double v : {c.time, c.fixedTime, c.realTime})
    w.u64(std::bit_cast<uint64_t>(v));
  // Floats go out as the varint of their bits: 0 takes one byte and 1.0 takes five.
  for (float v : {c.timeScale, c.deltaTime, c.unscaledDeltaTime})
    w.varint(std::bit_cast<uint32_t>(v));
}

// A clock the engine can run on: finite, not before its start, the fixed steps not ahead of the
// game time by more than a step (nor behind by more than a frame's worth), a frame's time within
// what the engine counts.
bool clockPossible(const TapeClock& c) {
  // NaN fails every comparison, so the range tests alone would let it through; isfinite() catches
  // it.
  for (double v : {c.time, c.fixedTime, c.realTime})
    if (!std::isfinite(v) || v < 0 || v > 1e9) return false;
  for (float v : {c.timeScale, c.deltaTime, c.unscaledDeltaTime})
    if (!std::isfinite(v) || v < 0) return false;
  // With time at 10, a fixedTime of 10.04 passes and 10.06 does not.
  return c.timeScale <= 100 && c.unscaledDeltaTime <= 1.0f && c.deltaTime <= 100 &&
         c.fixedTime <= c.time + 0.05 && c.time - c.fixedTime <= 200;
}

bool decodeClock(Reader& r, TapeClock& c) {
  uint64_t bits[3] = {};
  for (uint64_t& b : bits)
    if (!r.u64(b)) return false;
  uint64_t small[3] = {};
  for (uint64_t& b : small) {
    if (!r.varint(b)) return false;
    // Tested before the cast to 32 bits, which would otherwise drop the high bits and yield a
    // different float.
    if (b > UINT32_MAX) return r.fail("the clock is impossible");
  }
  c.time = std::bit_cast<double>(bits[0]);
  c.fixedTime = std::bit_cast<double>(bits[1]);
  c.realTime = std::bit_cast<double>(bits[2]);
  c.timeScale = std::bit_cast<float>(static_cast<uint32_t>(small[0]));
  c.deltaTime = std::bit_cast<float>(static_cast<uint32_t>(small[1]));
  c.unscaledDeltaTime = std::bit_cast<float>(static_cast<uint32_t>(small[2]));
  // fail() returns false, so an impossible clock sets the message and fails in one expression.
  return clockPossible(c) || r.fail("the clock is impossible");
}

bool decodeHeader(Reader& r, TapeHeader& h) {
  uint8_t end = 0;
  // The chain stops at the first field that fails, leaving that field's message. The balance may
  // be any int, negative ones included.
  if (!r.u64(h.levelHash) || !r.number(h.mode, 0, 2, "the mode") ||
      !r.number(h.level, 1, 1000, "the level number") || !r.number(h.bike, 0, 255, "the bike") ||
      !r.number(h.rider, 0, 255, "the rider") || !r.number(h.boosts, 0, 1000, "the boosts") ||
      !r.number(h.coins, INT32_MIN, INT32_MAX, "the balance") ||
      !r.text(h.build, kTapeMaxBuild, "characters in the build") || !r.byte(end))
    return false;
  if (end > static_cast<uint8_t>(TapeEnd::Failed)) return r.fail("the ride's end is unknown");
  h.end = static_cast<TapeEnd>(end);
  return r.number(h.time, 0, INT32_MAX, "the time") && r.u64(h.finalHash) &&
         decodeClock(r, h.clock);
}

}  // namespace

// The seed is part of the format: with another one, the checksums of existing tapes no longer
// match.
uint64_t contentHash(std::string_view bytes) {
  return dl::fnv1a(bytes.data(), bytes.size(), dl::kStateHashSeed);
}

// Applies no limits of its own: a tape with more than kTapeMaxFrames frames is written, but
// decodeTape() refuses it.
std::string encodeTape(const RideTape& tape) {
  Writer w;
  w.out += kMagic;
  w.byte(kTapeVersion);
  encodeHeader(w, tape.header);
  encodeFrames(w, tape.frames);
  encodeEvents(w, tape.events);
  // Must come last, as it covers every byte before it, magic and version included.
  w.u64(contentHash(w.out));
  // The explicit move is needed because a member of a local is otherwise copied on return.
  return std::move(w.out);
}

// Returns either a whole tape or nothing; why is written only on failure.
std::optional<RideTape> decodeTape(std::string_view bytes, std::string& why) {
  if (bytes.size() > kTapeMaxBytes) {
    why = "the file is too large for a recording";
    return std::nullopt;
  }
  // The shortest length allowed, 6 + 1 + 8 = 15 bytes, makes the version lookup and the
  // subtraction of 8 below valid.
  if (bytes.size() < kMagic.size() + 1 + 8 || bytes.substr(0, kMagic.size()) != kMagic) {
    why = "not a ride recording";
    return std::nullopt;
  }
  // Tested before the checksum, so another version is reported as such and not as damage.
  if (static_cast<uint8_t>(bytes[kMagic.size()]) != kTapeVersion) {
    why = "a recording of another format version (" +
          std::to_string(static_cast<uint8_t>(bytes[kMagic.size()])) + ")";
    return std::nullopt;
  }
  const std::string_view body = bytes.substr(0, bytes.size() - 8);
  Reader sum;
  sum.in = bytes.substr(bytes.size() - 8);
  uint64_t stored = 0;
  // The result can be ignored: the view holds exactly the eight bytes this reads.
  sum.u64(stored);
  if (stored != contentHash(body)) {
    why = "the recording is damaged (its checksum does not match)";
    return std::nullopt;
  }
  Reader r;
  r.in = body;
  r.at = kMagic.size() + 1;
  RideTape tape;
  // Frames come before events, because events are checked against the number of frames.
  if (!decodeHeader(r, tape.header) || !decodeFrames(r, tape.frames) ||
      !decodeEvents(r, tape.events, tape.frames.size())) {
    why = "the recording is damaged: " + r.error;
    return std::nullopt;
  }
  // The parts must use up the body exactly; leftover bytes mean that the counts and the contents
  // disagree.
  if (r.at != body.size()) {
    why = "the recording is damaged: bytes after its end";
    return std::nullopt;
  }
  return tape;
}

}  // namespace game
