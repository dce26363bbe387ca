// The checker's limits, each tried just within and just beyond: how many of each thing a level
// may hold, how high a start or respawn point may hang over the ground, how steep a ramp or a
// ground piece may climb.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "game/level/level_checker.h"
#include "game/level/level_limits.h"

namespace game {
namespace {

namespace lim = level_limits;

// A level the checker accepts: a straight dirt strip with a start, a finish and a centre line.
LevelFile soundLevel() {
  LevelFile l;
  l.file = "levels/limits.json";
  l.start = StartPoint{{0, 1, 0}, 0};
  l.ground.push_back({{0, 0, -10}, {0, 0, 100}});
  l.triggers.push_back({"Levelcomplete", {{0, 2, 90}, {12, 4, 2}}, {}});
  l.path = {{{0, 0, 0}}, {{0, 0, 90}}};
  return l;
}

float tanDeg(float degrees) {
  return std::tan(degrees * 3.14159265f / 180);
}

// Fills `list` up to `n` with copies of `item`, each moved `step` on from the one before.
template <class T>
void fill(std::vector<T>& list, size_t n, T item, dl::Vec3 step, dl::Vec3 T::*position) {
  while (list.size() < n) {
    item.*position += step;
    list.push_back(item);
  }
}

void props(LevelFile& l, size_t count, size_t piecesEach) {
  BreakableProp prop{{4, 0, 0}, 0, {}};
  prop.pieces.assign(piecesEach, PropPiece{{0, 0.5f, 0}, {1, 1, 1}, 5.0f, "wood"});
  fill(l.props, count, prop, {0, 0, 1}, &BreakableProp::position);
}

struct Limit {
  const char* name;
  std::function<void(LevelFile&)> edit;
  const char* place;    // of the first issue; nullptr: the level is accepted
  const char* message;  // part of the first issue's message
};

const Limit kLimits[] = {
    // Counts: the largest list each kind may have, and one more.
    {"ground at most",
     [](LevelFile& l) {
       fill(l.ground, lim::kMaxGround, l.ground[0], {0, 0, 0}, &GroundPiece::to);
     },
     nullptr, ""},
    {"ground one over",
     [](LevelFile& l) {
       fill(l.ground, lim::kMaxGround + 1, l.ground[0], {0, 0, 0}, &GroundPiece::to);
     },
     "/ground", "1001 ground pieces is too many for a level (at most 1000)"},
    {"ramps at most",
     [](LevelFile& l) {
       fill(l.ramps, lim::kMaxRamps, Ramp{}, {0, 0, 0.1f}, &Ramp::position);
     },
     nullptr, ""},
    {"ramps one over",
     [](LevelFile& l) {
       fill(l.ramps, lim::kMaxRamps + 1, Ramp{}, {0, 0, 0.1f}, &Ramp::position);
     },
     "/ramps", "301 ramps is too many"},
    {"triggers at most", [](LevelFile& l) { l.triggers.resize(lim::kMaxTriggers, l.triggers[0]); },
     nullptr, ""},
    {"triggers one over",
     [](LevelFile& l) { l.triggers.resize(lim::kMaxTriggers + 1, l.triggers[0]); }, "/triggers",
     "301 trigger volumes is too many"},
    {"checkpoints at most",
     [](LevelFile& l) {
       l.checkpoints.resize(lim::kMaxCheckpoints, {{0, 1, 50}});
     },
     nullptr, ""},
    {"checkpoints one over",
     [](LevelFile& l) {
       l.checkpoints.resize(lim::kMaxCheckpoints + 1, {{0, 1, 50}});
     },
     "/checkpoints", "101 checkpoints is too many"},
    {"catch zones at most", [](LevelFile& l) { l.catchZones.resize(lim::kMaxCatchZones); }, nullptr,
     ""},
    {"catch zones one over", [](LevelFile& l) { l.catchZones.resize(lim::kMaxCatchZones + 1); },
     "/catchZones", "101 catch zones is too many"},
    {"props at most", [](LevelFile& l) { props(l, lim::kMaxProps, 1); }, nullptr, ""},
    {"props one over", [](LevelFile& l) { props(l, lim::kMaxProps + 1, 1); }, "/props",
     "61 props is too many"},
    {"pieces of a prop at most", [](LevelFile& l) { props(l, 1, lim::kMaxPiecesPerProp); }, nullptr,
     ""},
    {"pieces of a prop one over", [](LevelFile& l) { props(l, 1, lim::kMaxPiecesPerProp + 1); },
     "/props/0/pieces", "25 pieces is too many for one prop (at most 24)"},
    {"pieces in all at most", [](LevelFile& l) { props(l, lim::kMaxPieces / 20, 20); }, nullptr,
     ""},
    {"pieces in all one over",
     [](LevelFile& l) {
       props(l, lim::kMaxPieces / 20, 20);
       l.props.back().pieces.push_back(l.props.back().pieces.back());
     },
     "/props", "301 prop pieces in all is too many (at most 300)"},
    {"doors at most", [](LevelFile& l) { l.doors.resize(lim::kMaxDoors); }, nullptr, ""},
    {"doors one over", [](LevelFile& l) { l.doors.resize(lim::kMaxDoors + 1); }, "/doors",
     "31 doors is too many"},
    {"decor at most", [](LevelFile& l) { l.decor.resize(lim::kMaxDecor, Decor{"cone"}); }, nullptr,
     ""},
    {"decor one over", [](LevelFile& l) { l.decor.resize(lim::kMaxDecor + 1, Decor{"cone"}); },
     "/decor", "3001 decor items is too many"},
    {"path at most",
     [](LevelFile& l) {
       fill(l.path, lim::kMaxPathPoints, l.path.back(), {0, 0, 1}, &PathPoint::position);
     },
     nullptr, ""},
    {"path one over",
     [](LevelFile& l) {
       fill(l.path, lim::kMaxPathPoints + 1, l.path.back(), {0, 0, 1}, &PathPoint::position);
     },
     "/path", "3001 path points is too many"},
    {"intro keys at most",
     [](LevelFile& l) {
       CutScene& cut = l.look.cutScene.emplace(CutScene{1000, {}});
       for (size_t i = 0; i < lim::kMaxCutSceneKeys; ++i)
         cut.path.push_back({float(i), {0, 5, 0}, {0, 0, 1}});
     },
     nullptr, ""},
    {"intro keys one over",
     [](LevelFile& l) {
       CutScene& cut = l.look.cutScene.emplace(CutScene{1000, {}});
       for (size_t i = 0; i <= lim::kMaxCutSceneKeys; ++i)
         cut.path.push_back({float(i), {0, 5, 0}, {0, 0, 1}});
     },
     "/architecture/cutScene/path", "201 camera keys is too many"},
    // Heights over the ground: a start or respawn point hangs at most 3 m above it.
    {"start just low enough", [](LevelFile& l) { l.start->position.y = 2.9f; }, nullptr, ""},
    {"start just too high", [](LevelFile& l) { l.start->position.y = 3.1f; }, "/start/position",
     "the start point floats 3 m above the ground under it (at most 3 m)"},
    {"checkpoint just low enough",
     [](LevelFile& l) {
       l.checkpoints.push_back({{0, 2.9f, 40}});
     },
     nullptr, ""},
    {"checkpoint just too high",
     [](LevelFile& l) {
       l.checkpoints.push_back({{0, 3.1f, 40}});
     },
     "/checkpoints/0/position", "the checkpoint floats 3 m above"},
    // Slopes: a ramp or a ground piece climbs at most 45 degrees.
    {"ramp just gentle enough",
     [](LevelFile& l) {
       l.ramps.push_back(Ramp{{0, 0, 30}, 0, 6, 10, 10 * tanDeg(44.5f)});
     },
     nullptr, ""},
    {"ramp just too steep",
     [](LevelFile& l) {
       l.ramps.push_back(Ramp{{0, 0, 30}, 0, 6, 10, 10 * tanDeg(45.5f)});
     },
     "/ramps/0", "steeper than 45 degrees: make it longer or lower"},
    {"ground just gentle enough",
     [](LevelFile& l) {
       l.ground.push_back({{40, 0, 0}, {40, 10 * tanDeg(44.5f), 10}});
     },
     nullptr, ""},
    {"ground just too steep",
     [](LevelFile& l) {
       l.ground.push_back({{40, 0, 0}, {40, 10 * tanDeg(45.5f), 10}});
     },
     "/ground/1", "steeper than 45 degrees"},
    // Props stand apart.
    {"props just far enough apart",
     [](LevelFile& l) {
       props(l, 2, 1);
       l.props[1].position = l.props[0].position + dl::Vec3(0, 0, 0.51f);
     },
     nullptr, ""},
    {"props just too close",
     [](LevelFile& l) {
       props(l, 2, 1);
       l.props[1].position = l.props[0].position + dl::Vec3(0, 0, 0.49f);
     },
     "/props/1/position", "stands on the spot of /props/0: props must be at least 0.5 m apart"},
};

void PrintTo(const Limit& limit, std::ostream* out) {
  *out << limit.name;
}

class LevelLimit : public ::testing::TestWithParam<Limit> {};

TEST_P(LevelLimit, IsKeptAtTheEdge) {
  const Limit& c = GetParam();
  LevelFile level = soundLevel();
  c.edit(level);
  LevelIssues issues = checkLevel(level);
  std::string all;
  for (const LevelIssue& i : issues)
    all += "  " + formatIssue(i) + "\n";
  if (!c.place) {
    EXPECT_TRUE(issues.empty()) << all;
    return;
  }
  ASSERT_FALSE(issues.empty());
  EXPECT_EQ(issues[0].place, c.place) << all;
  EXPECT_NE(issues[0].message.find(c.message), std::string::npos) << all;
}

// A case's name as a test name: letters and digits, the rest underscores.
template <class Info>
std::string caseName(const Info& info) {
  std::string name = info.param.name;
  for (char& ch : name)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Edges, LevelLimit, ::testing::ValuesIn(kLimits),
                         [](const auto& info) { return caseName(info); });

// Slabs of different looks in one plane flicker where they overlap: the checker refuses them,
// and lets through slabs that only meet, that lie apart in height, or that share a look.
struct SlabPair {
  const char* name;
  GroundPiece second;  // laid over the sound level's dirt strip (x -5..5, z -10..100)
  bool refused;
};

GroundPiece slab(dl::Vec3 from, dl::Vec3 to, float width, const char* look) {
  GroundPiece g;
  g.from = from;
  g.to = to;
  g.width = width;
  g.look = look;
  return g;
}

const SlabPair kSlabPairs[] = {
    {"asphalt patch on the dirt", slab({0, 0, 20}, {0, 0, 30}, 4, "asphalt"), true},
    {"sideways across it", slab({-8, 0, 50}, {8, 0, 50.5f}, 3, "concrete"), true},
    {"same look", slab({0, 0, 20}, {0, 0, 30}, 4, "dirt"), false},
    {"lifted by 3 cm", slab({0, 0.03f, 20}, {0, 0.03f, 30}, 4, "asphalt"), false},
    {"end to end", slab({0, 0, 100}, {0, 0, 140}, 10, "asphalt"), false},
    {"side by side", slab({10, 0, 0}, {10, 0, 90}, 10, "grass"), false},
    {"a ramp up through it", slab({0, 0, 20}, {0, 3, 40}, 10, "asphalt"), false},
};

struct OverlappingSlabs : ::testing::TestWithParam<SlabPair> {};

TEST_P(OverlappingSlabs, OfDifferentLooksAreRefused) {
  const SlabPair& c = GetParam();
  LevelFile l = soundLevel();
  l.ground.push_back(c.second);
  LevelIssues issues = checkLevel(l);
  if (!c.refused) {
    EXPECT_TRUE(issues.empty()) << (issues.empty() ? "" : formatIssue(issues[0]));
    return;
  }
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_EQ(issues[0].place, "/ground/1");
  EXPECT_NE(issues[0].message.find("plane of /ground/0"), std::string::npos) << issues[0].message;
}

INSTANTIATE_TEST_SUITE_P(Cases, OverlappingSlabs, ::testing::ValuesIn(kSlabPairs),
                         [](const auto& info) { return caseName(info); });

}  // namespace
}  // namespace game
