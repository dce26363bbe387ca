#pragma once
// The device's wall clock: the current moment in UTC and the offset of the device's local time
// zone. The system clock serves real runs; a manual clock stands still at a set moment (tests,
// and runs started with --now) until it is moved.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace dl {

using WallTimePoint = std::chrono::sys_time<std::chrono::nanoseconds>;

class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual WallTimePoint utcNow() const = 0;
  // Local time minus UTC, now (it changes with daylight saving).
  virtual std::chrono::minutes localOffset() const = 0;
};

class SystemWallClock final : public WallClock {
 public:
  WallTimePoint utcNow() const override;
  std::chrono::minutes localOffset() const override;
};

class ManualWallClock final : public WallClock {
 public:
  explicit ManualWallClock(WallTimePoint utc, std::chrono::minutes offset = {})
      : utc_(utc), offset_(offset) {}
  WallTimePoint utcNow() const override { return utc_; }
  std::chrono::minutes localOffset() const override { return offset_; }
  void set(WallTimePoint utc) { utc_ = utc; }
  void advance(std::chrono::nanoseconds by) { utc_ += by; }
  void setLocalOffset(std::chrono::minutes offset) { offset_ = offset; }

 private:
  WallTimePoint utc_;
  std::chrono::minutes offset_;
};

// A reading of a local clock: "2030-01-10T12:00", with optional ":SS", and an optional zone
// "Z", "+hh:mm" or "-hh:mm" (none: UTC). The clock reading is local time in that zone.
struct WallReading {
  WallTimePoint utc;
  std::chrono::minutes offset{0};
};
// Years 1970 to 2199, a real calendar day, offsets up to 14 h. On failure `error` says why.
std::optional<WallReading> parseWallReading(std::string_view text, std::string* error = nullptr);

}  // namespace dl
