/*
 * Sends each message to up to three places: standard error, a bounded in-memory list and an open
 * file. The log calls all end in one function that holds the mutex across the three, so lines from
 * different threads keep the same order in each. The settings, the list and the file handle live
 * in one shared state, and toFile expects its caller to hold that state's mutex.
 */
#include "engine/core/log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <system_error>

namespace dl {
namespace {

namespace fs = std::filesystem;

constexpr size_t kCaptureLines = 4096;

struct LogState {
  std::mutex mutex;
  std::deque<std::string> lines;
  bool echo = true;
  LogLevel echoFrom = LogLevel::Info;
  std::FILE* file = nullptr;
  size_t fileBytes = 0, fileLimit = 0;
};

// Built on first use, so code that logs while other statics are still being constructed finds it
// ready.
LogState& state() {
  static LogState s;
  return s;
}

void writeLine(std::FILE* to, std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), to);
  std::fputc('\n', to);
}

// A line into the open file; at the limit, one last line says so and the file is closed.
void toFile(LogState& s, std::string_view line) {
  if (!s.file) return;
  // The 1 is the newline. With a limit of 100 and 95 bytes written, a 4-character line still fits
  // exactly, while a 5-character one would make 101 and closes the file.
  if (s.fileBytes + line.size() + 1 > s.fileLimit) {
    writeLine(s.file, "log: this run's log reached its limit of " + std::to_string(s.fileLimit) +
                          " bytes; later lines are not kept in this file");
    std::fclose(s.file);
    s.file = nullptr;
    return;
  }
  writeLine(s.file, line);
  std::fflush(s.file);  // a crash keeps everything up to it
  s.fileBytes += line.size() + 1;
}

}  // namespace

void log(LogLevel level, std::string_view line) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  if (s.echo && level >= s.echoFrom) writeLine(stderr, line);
  toFile(s, line);
  s.lines.emplace_back(line);
  if (s.lines.size() > kCaptureLines) s.lines.pop_front();
}

void log(std::string_view line) {
  log(LogLevel::Info, line);
}

void logWarning(std::string_view line) {
  log(LogLevel::Warning, line);
}

void logError(std::string_view line) {
  log(LogLevel::Error, line);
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

void setLogEchoLevel(LogLevel least) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.echoFrom = least;
}

bool openLogFile(const fs::path& file, size_t maxBytes, std::string& error) {
  // Must come before the lock below: closeLogFile takes the same mutex, which is not recursive.
  closeLogFile();
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  if (ec) {
    error = "cannot create " + file.parent_path().string() + ": " + ec.message();
    return false;
  }
  fs::path previous = file;
  previous += ".1";
  if (fs::exists(file, ec)) fs::rename(file, previous, ec);
  if (ec) {
    error = "cannot keep the last run's log as " + previous.string() + ": " + ec.message();
    return false;
  }
  std::FILE* f = std::fopen(file.c_str(), "we");
  if (!f) {
    error = "cannot write " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.file = f;
  s.fileBytes = 0;
  s.fileLimit = maxBytes;
  return true;
}

void closeLogFile() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  // Null makes toFile skip the file and a second close do nothing.
  s.file = nullptr;
}

}  // namespace dl
