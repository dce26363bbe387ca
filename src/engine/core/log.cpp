/*
 * Writes each message to stderr and keeps a bounded copy in memory, both under one mutex, so
 * messages from different threads don't interleave and readers see a consistent capture.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace dl {
namespace {

constexpr size_t kCaptureLines = 4096;

struct LogState {
  std::mutex mutex;
  std::deque<std::string> lines;
  bool echo = true;
};

// Built on first use, so a call made during static initialisation still finds a constructed state.
LogState& state() {
  static LogState s;
  return s;
}

}  // namespace

void log(std::string_view line) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  if (s.echo) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  s.lines.emplace_back(line);
  // With 4096 lines held, the next one pushes out the oldest.
  if (s.lines.size() > kCaptureLines) s.lines.pop_front();
}

std::vector<std::string> logLines() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  return {s.lines.begin(), s.lines.end()};
}

bool logContains(std::string_view text) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  for (const auto& l : s.lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

void clearLog() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.lines.clear();
}

void setLogEcho(bool echo) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.echo = echo;
}

}  // namespace dl
