#pragma once
// The numbers of script commands, checked when the script is read: a wait that never ends or a
// count that overflows is refused with its line instead of hanging the run.
#include <optional>
#include <string>

#include "app/script.h"

namespace dl {

inline constexpr double kMaxScriptWaitSeconds = 1e6;  // 11 days of game or real time
inline constexpr double kMaxScriptWaitFrames = 1e9;

// What is wrong with the numbers of `c`, if anything.
std::optional<std::string> checkScriptNumbers(const ScriptCommand& c);

// A whole number in the range of a 32-bit int, or nothing (NaN, infinity, a fraction, too big).
std::optional<int> scriptInt(const std::string& word);

}  // namespace dl
