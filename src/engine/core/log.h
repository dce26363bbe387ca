#pragma once
// The diagnostic log: one line per message, to stderr and to an in-memory capture that tests read.
// Safe to call from any thread.
#include <string>
#include <string_view>
#include <vector>

namespace dl {

void log(std::string_view line);

// The most recent lines (the capture keeps the last few thousand).
std::vector<std::string> logLines();
bool logContains(std::string_view text);
void clearLog();
// Whether lines are echoed to stderr (on by default; tests may turn it off).
void setLogEcho(bool echo);

}  // namespace dl
