#pragma once
#include "app/options.h"

namespace dl {

// Runs the game as the options say; returns the process exit code.
int runGame(const AppOptions& options);

}  // namespace dl
