// The garage file's checker: what it refuses, with the place and a message a person can act on.
#include <gtest/gtest.h>

#include <string>

#include "game/garage/garage_file.h"

namespace game {
namespace {

// Two bikes and two riders, every price there.
std::string garage(const std::string& bikes = R"([
    {"name": "A", "figures": {"topSpeed": 150, "zeroTo100": 8}},
    {"name": "B", "look": {"tank": "slim"}, "tuning": {"power": 1.2},
     "figures": {"topSpeed": 170, "zeroTo100": 7}}])",
                   const std::string& prices = "[0, 3000]",
                   const std::string& riders = R"([{"name": "R0"}, {"name": "R1"}])") {
  // The parts are pasted in as raw JSON text, unchecked, so a test can put a faulty value in any
  // of them. The default two prices are just enough for the default two bikes and two riders.
  return R"({"bikes": )" + bikes + R"(, "riders": )" + riders + R"(, "costOfProduct": )" + prices +
         "}";
}

TEST(GarageFile, ASoundFileIsRead) {
  GarageResult r = parseGarageText(garage(), "g.json");
  // Stops the test here on failure, because the lines below reach into r.garage. The first issue
  // is printed only if there is one.
  ASSERT_TRUE(r.garage) << (r.issues.empty() ? "" : formatIssue(r.issues[0]));
  EXPECT_EQ(r.garage->bikes.size(), 2u);
  EXPECT_EQ(r.garage->bikes[1].look.tank, "slim");
  EXPECT_FLOAT_EQ(r.garage->bikes[1].tuning.power, 1.2f);
  EXPECT_EQ(r.garage->costOfProduct[1], 3000);
  // The text does not mention videoReward, so 500 is the default for a file that leaves it out.
  EXPECT_EQ(r.garage->videoReward, 500);
}

struct BadCase {
  const char* name;
  std::string text;
  const char* place;
  const char* message;  // part of it
};

// Each text must yield no garage and at least one issue that has both the expected place and the
// expected words. Places are paths into the JSON with indexes from 0, so a repeated name is
// reported at /bikes/1/name, the second bike, not the first.
TEST(GarageFile, RefusesWithPlaceAndReason) {
  // Arguments left out take garage()'s defaults, and some cases depend on that. The first sets
  // three bikes against the default two prices, so the table needs 3. The second has one bike and
  // one price, but the default two riders still outnumber the prices.
  const BadCase cases[] = {
      {"short price table", garage(R"([
          {"name": "A", "figures": {"topSpeed": 100, "zeroTo100": 5}},
          {"name": "B", "figures": {"topSpeed": 100, "zeroTo100": 5}},
          {"name": "C", "figures": {"topSpeed": 100, "zeroTo100": 5}}])"),
       "/costOfProduct", "it needs 3"},
      {"more riders than prices",
       garage(R"([{"name": "A", "figures": {"topSpeed": 100, "zeroTo100": 5}}])", "[0]"),
       "/costOfProduct", "2 rider(s)"},
      {"no bikes", garage("[]", "[0]", R"([{"name": "R"}])"), "/bikes", "at least one bike"},
      {"unknown tank",
       garage(
           R"([{"name": "A", "look": {"tank": "huge"}, "figures": {"topSpeed": 100, "zeroTo100": 5}}])",
           "[0, 1]"),
       "/bikes/0/look/tank", "not one of"},
      {"missing figures", garage(R"([{"name": "A"}])", "[0, 1]"), "/bikes/0/figures", "missing"},
      {"same name twice", garage(R"([{"name": "A", "figures": {"topSpeed": 100, "zeroTo100": 5}},
                                     {"name": "A", "figures": {"topSpeed": 100, "zeroTo100": 5}}])"),
       "/bikes/1/name", "already called"},
      {"negative price",
       garage(R"([{"name": "A", "figures": {"topSpeed": 100, "zeroTo100": 5}}])", "[0, -5]"),
       "/costOfProduct/1", "whole number"},
      {"a power of 20000 times the engine",
       garage(R"([{"name": "A", "tuning": {"power": 20000},
                  "figures": {"topSpeed": 100, "zeroTo100": 5}}])",
              "[0, 1]"),
       "/bikes/0/tuning/power", "0.25 to 4 (found 20000)"},
      {"a top speed of 25189",
       garage(R"([{"name": "A", "tuning": {"topSpeed": 25189},
                  "figures": {"topSpeed": 100, "zeroTo100": 5}}])",
              "[0, 1]"),
       "/bikes/0/tuning/topSpeed", "40 to 400"},
      {"grip near nothing",
       garage(R"([{"name": "A", "tuning": {"grip": 0.01},
                  "figures": {"topSpeed": 100, "zeroTo100": 5}}])",
              "[0, 1]"),
       "/bikes/0/tuning/grip", "0.25 to 4"},
      {"a boost of 100",
       garage(R"([{"name": "A", "tuning": {"boost": 100},
                                   "figures": {"topSpeed": 100, "zeroTo100": 5}}])",
              "[0, 1]"),
       "/bikes/0/tuning/boost", "0.25 to 4"},
      {"an impossible figure",
       garage(R"([{"name": "A", "figures": {"topSpeed": 100, "zeroTo100": 0.1}}])", "[0, 1]"),
       "/bikes/0/figures/zeroTo100", "1 to 60"},
      {"thousands of bikes",
       [] {
         std::string bikes = "[";
         // Names run from B0 to B8999, all different, so the bikes do not also break the rule
         // against repeated names. The comma goes before each entry but the first, since JSON
         // allows none after the last.
         for (int i = 0; i < 9000; ++i)
           bikes += std::string(i ? "," : "") + R"({"name": "B)" + std::to_string(i) +
                    R"(", "figures": {"topSpeed": 100, "zeroTo100": 5}})";
         // Two prices are too few for 9000 bikes as well, but that does not spoil the case: it
         // only asks that the limit of 32 is among the issues.
         return garage(bikes + "]", "[0, 1]");
       }(),
       "/bikes", "holds 9000 bikes; a garage holds 32 at most"},
      {"misspelt key", R"({"bikes": [], "riders": [], "costOfProduct": [], "videoRewrd": 1})",
       "/videoRewrd", ""},
  };
  // The checks in this loop do not stop the test, so one run shows every failing case by name.
  for (const BadCase& c : cases) {
    GarageResult r = parseGarageText(c.text, "g.json");
    EXPECT_FALSE(r.garage) << c.name;
    bool found = false;
    // Searches all the issues, since one text can break several rules and the order of the reports
    // is not tested. Place and words must meet in the same issue, and the place must match in
    // full.
    for (const LevelIssue& i : r.issues)
      found = found || (i.place == c.place && i.message.find(c.message) != std::string::npos);
    EXPECT_TRUE(found) << c.name << ": "
                       << (r.issues.empty() ? "no issue" : formatIssue(r.issues[0]));
  }
}

// Here the file does not exist at all. The caller still gets a Garage, not an empty result, and
// its single price covers both the one bike and the one rider.
TEST(GarageFile, ARefusedFileLeavesOneStandardBikeAndRider) {
  Garage g = loadGarageOrFallback("/no/such/garage.json");
  EXPECT_EQ(g.bikes.size(), 1u);
  EXPECT_EQ(g.riders.size(), 1u);
  EXPECT_EQ(g.costOfProduct.size(), 1u);
}

// Reads the real file from disk, so an edit to it that breaks one of the checker's rules fails
// here, with the first issue printed.
TEST(GarageFile, TheShippedFileIsSound) {
  GarageResult r = parseGarageFile(defaultGarageFile());
  EXPECT_TRUE(r.garage) << (r.issues.empty() ? "" : formatIssue(r.issues[0]));
}

}  // namespace
}  // namespace game
