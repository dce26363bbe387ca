#pragma once
// The garage file (assets/garage.json): one JSON object. Colours are [r, g, b] in 0..1, speeds
// in speed units (m/s × 2.7), times in seconds.
//
//   bikes          required, 1 to 32: [{ name, look, tuning, figures }]
//     look         { paint, trim, frame, seat, rims: colour; tank: round | slim | block;
//                    exhaust: low | high | twin; fenders: short | long; number: 0..99 }
//     tuning       { power = 1, boost = 1: × the standard bike's engine and boost torque;
//                    grip = 1: × its tyres' friction stiffness (each 0.25..4);
//                    topSpeed = 220: the forward speed limit (40..400) }
//     figures      required { topSpeed (40..400), zeroTo100 (1..60) }: what the stats panel
//                  shows. They must be what the bike really does (a test rides every bike and
//                  compares).
//   riders         required, 1 to 32: [{ name, look: { suit, trim, helmet, visor, gloves,
//                  boots: colour } }]
//   costOfProduct  required: coins by number; bike n and rider n both cost entry n, so the list
//                  needs an entry for every bike and every rider (entry 0 is never sold)
//   videoReward    coins of one free-coins video (default 500)
//
// Unknown keys are errors; keys that start with "_" are notes. A refused file leaves the game
// with one standard bike and rider (fallbackGarage) and the reasons in the log.
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "game/garage/garage.h"
#include "game/level/level_issue.h"

namespace game {

struct GarageResult {
  std::optional<Garage> garage;  // only when there are no issues
  LevelIssues issues;
};

GarageResult parseGarageText(const std::string& text, const std::string& file);
GarageResult parseGarageFile(const std::filesystem::path& path);

// The shipped file: assets/garage.json of the source tree.
std::filesystem::path defaultGarageFile();

// The garage file, or the fallback garage when it is refused (each reason is logged).
Garage loadGarageOrFallback(const std::filesystem::path& path);

// The check of the command line: prints each issue on a line and a summary; the exit status.
int runGarageCheck(const std::filesystem::path& path, std::ostream& out);

}  // namespace game
