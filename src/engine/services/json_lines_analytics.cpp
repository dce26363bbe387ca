#include "engine/services/json_lines_analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "engine/core/log.h"
#include "engine/core/plain_file.h"
#include "engine/services/json_text.h"

namespace dl {

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file, uintmax_t rotateBytes,
                                       Clock clock)
    : path_(std::move(file)), rotateBytes_(rotateBytes), clock_(std::move(clock)) {
  if (!clock_) clock_ = [] { return std::chrono::system_clock::now(); };
  open();
}

JsonLinesAnalytics::~JsonLinesAnalytics() {
  if (fd_ >= 0) ::close(fd_);
}

void JsonLinesAnalytics::open() {
  // Only a regular file of our own: a symbolic link in its place is refused (its target is not
  // ours to write), and a pipe neither blocks the start nor takes events.
  std::string why;
  fd_ = openPlainFile(path_, PlainFileMode::AppendNoLink, why);
  if (fd_ < 0) {
    logWarning("analytics: cannot open " + path_.string() + ": " + why);
    return;
  }
  struct stat st {};
  size_ = ::fstat(fd_, &st) == 0 ? static_cast<uintmax_t>(st.st_size) : 0;
  dropUnfinishedLine();
}

void JsonLinesAnalytics::dropUnfinishedLine() {
  // A run killed or a disk filled in the middle of an event may have left half a line; it is cut
  // off so the next event starts a line of its own.
  const int reader = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (reader < 0) return;
  uintmax_t end = size_;
  char buf[4096];
  while (end > 0) {
    const size_t n = static_cast<size_t>(std::min<uintmax_t>(end, sizeof buf));
    if (::pread(reader, buf, n, static_cast<off_t>(end - n)) != static_cast<ssize_t>(n)) break;
    size_t i = n;
    while (i > 0 && buf[i - 1] != '\n')
      --i;
    if (i > 0) {
      end = end - n + i;
      break;
    }
    end -= n;
  }
  ::close(reader);
  if (end < size_ && ::ftruncate(fd_, static_cast<off_t>(end)) == 0) size_ = end;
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

bool JsonLinesAnalytics::rotate() {
  std::error_code ec;
  std::filesystem::path old = path_;
  old += ".1";
  std::filesystem::rename(path_, old, ec);
  if (ec) {
    if (!stopped_)
      logWarning("analytics: cannot rotate " + path_.string() + ": " + ec.message() +
                 "; no more events are recorded until it can");
    stopped_ = true;
    return false;
  }
  stopped_ = false;
  ::close(fd_);
  fd_ = -1;
  open();
  return fd_ >= 0;
}

void JsonLinesAnalytics::write(const std::string& name, const std::string& parameterJson) {
  if (fd_ < 0) return;
  std::string line = "{\"name\":" + jsonQuoted(name);
  if (!parameterJson.empty()) line += ",\"parameter\":" + parameterJson;
  line += ",\"time\":" + jsonQuoted(now()) + "}\n";
  // The bound holds whatever stands in rotation's way: when the file cannot be moved aside,
  // events are dropped rather than appended past it.
  if (size_ > 0 && size_ + line.size() > rotateBytes_ && !rotate()) return;
  // One write per line; a short one (a full disk) is cut back off, so the file only ever holds
  // whole lines.
  ssize_t n;
  do {
    n = ::write(fd_, line.data(), line.size());
  } while (n < 0 && errno == EINTR);
  if (n == static_cast<ssize_t>(line.size())) {
    size_ += line.size();
    if (writeFailed_) log("analytics: writing " + path_.string() + " again");
    writeFailed_ = false;
    return;
  }
  const int why = n < 0 ? errno : ENOSPC;
  if (n > 0 && ::ftruncate(fd_, static_cast<off_t>(size_)) != 0) {
    // The half line cannot be taken back: stop rather than glue the next event onto it.
    logWarning("analytics: cannot repair " + path_.string() + "; no more events are recorded");
    ::close(fd_);
    fd_ = -1;
    return;
  }
  if (!writeFailed_)
    logWarning("analytics: cannot write " + path_.string() + ": " + std::strerror(why) +
               "; events are dropped until it can");
  writeFailed_ = true;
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
