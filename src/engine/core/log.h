#pragma once
// The diagnostic log: one line per message, to stderr, to an in-memory capture that tests read,
// and to the run's log file when one is open. Safe to call from any thread.
//
// Every line is kept in the capture and the file as it was written. Standard error shows the
// lines at or above its echo level: everything by default; the program shows only warnings and
// errors unless asked for more.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dl {

enum class LogLevel { Info, Warning, Error };

void log(std::string_view line);         // information: what the game did
void logWarning(std::string_view line);  // something is off, the game goes on without it
void logError(std::string_view line);    // something the player asked for failed
void log(LogLevel level, std::string_view line);

// The most recent lines (the capture keeps the last few thousand).
std::vector<std::string> logLines();
bool logContains(std::string_view text);
void clearLog();
// Whether lines are echoed to stderr at all (on by default; tests may turn it off), and from
// which level on.
void setLogEcho(bool echo);
void setLogEchoLevel(LogLevel least);

// Writes every later line to `file` as well, up to `maxBytes` for this run (a last line says
// where it stopped). An earlier run's file at that place is kept as `file`.1, replacing the one
// before it. False with `error` set when the file cannot be made.
bool openLogFile(const std::filesystem::path& file, size_t maxBytes, std::string& error);
void closeLogFile();

}  // namespace dl
