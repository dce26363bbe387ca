#pragma once
// What a level may hold at most. A ride builds a body, a mesh or a trigger for every item, so
// the counts keep a careless or hostile file from hanging the ride or filling the memory; each
// is many times what a hand-made level uses (the largest shipped one: 56 ground pieces, 176
// decor items, 53 path points, 3 props).
#include <cstddef>
#include <string>

#include "game/level/level_file.h"
#include "game/level/level_issue.h"

namespace game::level_limits {

inline constexpr size_t kMaxFileBytes = 1u << 20;  // 40 times the largest shipped file
inline constexpr int kMaxNesting = 24;             // brackets inside brackets, notes included
inline constexpr float kMaxCoordinate = 20000;     // m from the origin, any axis (and any size)

inline constexpr size_t kMaxGround = 1000;
inline constexpr size_t kMaxRamps = 300;
inline constexpr size_t kMaxTriggers = 300;
inline constexpr size_t kMaxCheckpoints = 100;
inline constexpr size_t kMaxCatchZones = 100;
inline constexpr size_t kMaxProps = 60;
inline constexpr size_t kMaxPiecesPerProp = 24;
inline constexpr size_t kMaxPieces = 300;  // loose bodies of all props together
inline constexpr size_t kMaxDoors = 30;
inline constexpr size_t kMaxDecor = 3000;
inline constexpr size_t kMaxPathPoints = 3000;
inline constexpr size_t kMaxCutSceneKeys = 200;
inline constexpr float kMinPropSpacing = 0.5f;  // m between the bases of two props

// Issues for lists over their limits and props standing on top of each other.
void checkLimits(const LevelFile& level, LevelIssues& issues);

// The first place where `text` nests brackets deeper than kMaxNesting (strings skipped), as a
// syntax-style issue; nothing when it stays within.
bool nestingTooDeep(const std::string& text, const std::string& file, LevelIssues& issues);

}  // namespace game::level_limits
