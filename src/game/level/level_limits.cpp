/*
 * Holds a level to the ceilings of level_limits.h at two stages. nestingTooDeep works on raw text,
 * before any JSON is built from it, while checkLimits needs a filled LevelFile and goes through
 * its lists. Both append what they find to the caller's issue list and leave the level as it is,
 * so nothing is trimmed to fit. Counting comes before the search for stacked props, because the
 * search runs only when the number of props is within its limit.
 */
#include "game/level/level_limits.h"

#include <cmath>
#include <sstream>
#include <unordered_map>

#include "game/level/level_syntax.h"

namespace game::level_limits {
namespace {

// A list of exactly `max` items passes. `list` becomes the JSON pointer after a leading slash, so
// a nested list is named by its whole path, as in architecture/cutScene/path.
void count(LevelIssues& issues, const LevelFile& level, const char* list, size_t n, size_t max,
           const char* what) {
  if (n <= max) return;
  issues.push_back({level.file, std::string("/") + list, 0, 0,
                    std::to_string(n) + " " + what + " is too many for a level (at most " +
                        std::to_string(max) + ")"});
}

// Props whose bases share a spot: their pieces would start inside each other, and every pair of
// them keeps touching. A grid of cells kMinPropSpacing wide finds them in linear time.
void stackedProps(const LevelFile& level, LevelIssues& issues) {
  // A stream prints the spacing as 0.5, where std::to_string would print 0.500000.
  std::ostringstream spacing;
  spacing << kMinPropSpacing;
  struct Cell {
    long long x, y, z;
    bool operator==(const Cell&) const = default;
  };
  // Different cells may share a hash value without harm, since the map still compares the cells
  // with operator==.
  struct CellHash {
    size_t operator()(const Cell& c) const {
      return std::hash<long long>{}(c.x * 73856093LL ^ c.y * 19349663LL ^ c.z * 83492791LL);
    }
  };
  // A multimap, because one cell can hold several props that are far enough apart: opposite
  // corners of a 0.5 m cell are about 0.87 m from each other.
  std::unordered_multimap<Cell, size_t, CellHash> cells;
  // floor keeps the cells equally wide across zero: -0.2 / 0.5 = -0.4 goes to cell -1, where a
  // bare cast would give 0.
  auto cellOf = [](const dl::Vec3& p, int dx, int dy, int dz) {
    return Cell{static_cast<long long>(std::floor(p.x / kMinPropSpacing)) + dx,
                static_cast<long long>(std::floor(p.y / kMinPropSpacing)) + dy,
                static_cast<long long>(std::floor(p.z / kMinPropSpacing)) + dz};
  };
  for (size_t i = 0; i < level.props.size(); ++i) {
    const dl::Vec3& p = level.props[i].position;
    std::optional<size_t> clash;
    // Two points closer than one cell width are at most one cell apart on each axis, so these 27
    // cells hold every possible clash. For example x = 0.4 and x = 0.6 fall in cells 0 and 1. The
    // `!clash` tests end all three loops, as the break leaves only the innermost one.
    for (int dx = -1; dx <= 1 && !clash; ++dx)
      for (int dy = -1; dy <= 1 && !clash; ++dy)
        for (int dz = -1; dz <= 1 && !clash; ++dz) {
          auto [from, to] = cells.equal_range(cellOf(p, dx, dy, dz));
          // The comparison is strict, so props exactly kMinPropSpacing apart are accepted.
          for (auto it = from; it != to; ++it)
            if (glm::length(level.props[it->second].position - p) < kMinPropSpacing) {
              clash = it->second;
              break;
            }
        }
    if (clash) {
      issues.push_back({level.file, "/props/" + std::to_string(i) + "/position", 0, 0,
                        "stands on the spot of /props/" + std::to_string(*clash) +
                            ": props must be at least " + spacing.str() + " m apart"});
      // Later props are therefore measured only against the accepted ones: with props at x = 0,
      // 0.4 and 0.8, the second is reported and the third passes, being 0.8 m from the first.
      continue;  // one report per stacked prop; it is not added to the grid
    }
    cells.emplace(cellOf(p, 0, 0, 0), i);
  }
}

}  // namespace

void checkLimits(const LevelFile& level, LevelIssues& issues) {
  count(issues, level, "ground", level.ground.size(), kMaxGround, "ground pieces");
  count(issues, level, "ramps", level.ramps.size(), kMaxRamps, "ramps");
  count(issues, level, "triggers", level.triggers.size(), kMaxTriggers, "trigger volumes");
  count(issues, level, "checkpoints", level.checkpoints.size(), kMaxCheckpoints, "checkpoints");
  count(issues, level, "catchZones", level.catchZones.size(), kMaxCatchZones, "catch zones");
  count(issues, level, "props", level.props.size(), kMaxProps, "props");
  count(issues, level, "doors", level.doors.size(), kMaxDoors, "doors");
  count(issues, level, "decor", level.decor.size(), kMaxDecor, "decor items");
  count(issues, level, "path", level.path.size(), kMaxPathPoints, "path points");
  if (const auto& cut = level.look.cutScene)
    count(issues, level, "architecture/cutScene/path", cut->path.size(), kMaxCutSceneKeys,
          "camera keys");
  // The total has a limit of its own because props within kMaxPiecesPerProp can still add up to
  // too much: 20 props of 20 pieces make 400, over the 300 allowed.
  size_t pieces = 0;
  for (size_t i = 0; i < level.props.size(); ++i) {
    const size_t n = level.props[i].pieces.size();
    pieces += n;
    if (n > kMaxPiecesPerProp)
      issues.push_back({level.file, "/props/" + std::to_string(i) + "/pieces", 0, 0,
                        std::to_string(n) + " pieces is too many for one prop (at most " +
                            std::to_string(kMaxPiecesPerProp) + ")"});
  }
  if (pieces > kMaxPieces)
    issues.push_back({level.file, "/props", 0, 0,
                      std::to_string(pieces) + " prop pieces in all is too many (at most " +
                          std::to_string(kMaxPieces) + ")"});
  // With too many props the level has already been reported above, and skipping the search bounds
  // its work and the number of its messages.
  if (level.props.size() <= kMaxProps) stackedProps(level, issues);
}

// Works on text that may not be valid JSON, so it tracks only strings and bracket depth and does
// not match the kinds of bracket. It stops at the first bracket that goes too deep.
bool nestingTooDeep(const std::string& text, const std::string& file, LevelIssues& issues) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string
      // and brackets after it are still taken as text.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With a limit of 24, the 25th bracket open at once is the one reported, at its own line and
      // column.
      if (++depth > kMaxNesting) {
        TextPosition p = textPosition(text, i);
        issues.push_back({file, "", p.line, p.column,
                          "nested deeper than " + std::to_string(kMaxNesting) +
                              " brackets; a level never needs that"});
        return true;
      }
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

}  // namespace game::level_limits
