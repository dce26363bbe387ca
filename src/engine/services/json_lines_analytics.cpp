/*
 * Appends events to a file as single JSON lines. The logEvent() overloads turn their parameter
 * into JSON text and hand it to write(), which stamps the time, rotates the file if the line would
 * not fit, and flushes. open() serves both the constructor and rotation; if it fails, file_ stays
 * null and later events are dropped without a retry.
 */
#include "engine/services/json_lines_analytics.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include "engine/core/log.h"
#include "engine/services/json_text.h"

namespace dl {

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file, uintmax_t rotateBytes,
                                       Clock clock)
    : path_(std::move(file)), rotateBytes_(rotateBytes), clock_(std::move(clock)) {
  if (!clock_) clock_ = [] { return std::chrono::system_clock::now(); };
  open();
}

JsonLinesAnalytics::~JsonLinesAnalytics() {
  if (file_) std::fclose(file_);
}

void JsonLinesAnalytics::open() {
  file_ = std::fopen(path_.c_str(), "ab");
  if (!file_) {
    log("analytics: cannot open " + path_.string() + ": " + std::strerror(errno));
    return;
  }
  // Counting starts from what earlier runs left, so the size limit holds across restarts.
  std::error_code ec;
  size_ = std::filesystem::file_size(path_, ec);
  if (ec) size_ = 0;
}

std::string JsonLinesAnalytics::now() const {
  auto t = clock_();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
  std::time_t secs = static_cast<std::time_t>(ms / 1000);
  std::tm utc{};
  gmtime_r(&secs, &utc);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<int>(ms % 1000));
  return buf;
}

// parameterJson goes in unescaped, so it must already be valid JSON; when empty, the key is left
// out.
void JsonLinesAnalytics::write(const std::string& name, const std::string& parameterJson) {
  if (!file_) return;
  std::string line = "{\"name\":" + jsonQuoted(name);
  if (!parameterJson.empty()) line += ",\"parameter\":" + parameterJson;
  line += ",\"time\":" + jsonQuoted(now()) + "}\n";
  // With a limit of 100, 90 bytes plus a line of 20 rotates, while reaching exactly 100 does not.
  // An empty file takes a line of any length, since rotating would not make room.
  if (size_ > 0 && size_ + line.size() > rotateBytes_) {
    std::fclose(file_);
    file_ = nullptr;
    std::error_code ec;
    std::filesystem::path old = path_;
    old += ".1";
    std::filesystem::rename(path_, old, ec);
    // After a failed rename open() reopens the same file, so logging goes on and the next write
    // tries again.
    if (ec) log("analytics: cannot rotate " + path_.string() + ": " + ec.message());
    open();
    if (!file_) return;
  }
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size()) {
    log("analytics: cannot write " + path_.string());
    return;
  }
  std::fflush(file_);  // a crash or a killed run keeps every event written so far
  size_ += line.size();
}

void JsonLinesAnalytics::logEvent(const std::string& name) {
  write(name, "");
}

void JsonLinesAnalytics::logEvent(const std::string& name, const std::string& parameter,
                                  int64_t value) {
  write(name, "{" + jsonQuoted(parameter) + ":" + std::to_string(value) + "}");
}

void JsonLinesAnalytics::logEvent(const std::string& name, const std::string& parameter,
                                  const std::string& value) {
  write(name, "{" + jsonQuoted(parameter) + ":" + jsonQuoted(value) + "}");
}

}  // namespace dl
