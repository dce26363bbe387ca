#pragma once
// The local analytics sink: one JSON line per event appended to a file in the player's data
// folder, {"name": ..., "parameter": {NAME: VALUE}, "time": "YYYY-MM-DDTHH:MM:SS.mmmZ"}. It is
// ready once the file is open. When the file passes `rotateBytes` it is renamed to FILE.1
// (replacing an older one) and a new file is started, so the log never grows without bound;
// when it cannot be renamed, events are dropped (logged once) rather than let it grow. The file
// holds whole lines only: a line a full disk cuts short is taken back off. Only a regular file
// is written, never the target of a symbolic link put in its place.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/services/analytics_sink.h"

namespace dl {

class JsonLinesAnalytics final : public AnalyticsSink {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;
  static constexpr uintmax_t kDefaultRotateBytes = 4u << 20;  // 4 MB

  // Opens (appends to) `file`; on failure logs why and stays not ready.
  explicit JsonLinesAnalytics(std::filesystem::path file,
                              uintmax_t rotateBytes = kDefaultRotateBytes, Clock clock = {});
  ~JsonLinesAnalytics() override;
  JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;

  bool ready() const override { return fd_ >= 0; }
  void logEvent(const std::string& name) override;
  void logEvent(const std::string& name, const std::string& parameter, int64_t value) override;
  void logEvent(const std::string& name, const std::string& parameter,
                const std::string& value) override;

  const std::filesystem::path& path() const { return path_; }

 private:
  void open();
  void dropUnfinishedLine();
  bool rotate();
  void write(const std::string& name, const std::string& parameterJson);
  std::string now() const;

  std::filesystem::path path_;
  uintmax_t rotateBytes_;
  Clock clock_;
  int fd_ = -1;
  uintmax_t size_ = 0;
  bool stopped_ = false;      // rotation failed: events are dropped until it succeeds
  bool writeFailed_ = false;  // the last write failed (logged once)
};

}  // namespace dl
