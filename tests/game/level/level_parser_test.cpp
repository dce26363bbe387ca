// Reading level files: what a sound file gives, and how each kind of bad file is reported (file,
// place, message) without ever bringing the game down.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/level/level_parser.h"
#include "game/level/level_syntax.h"

namespace game {
namespace {

// Feeds level text to the parser and compares the values or the issues that come back. Most cases
// start from one minimal sound level and change a single thing, so the issue can be traced to that
// change. A table holds the bad files and one parameterised test runs through it; separate tests
// cover a full sound file, several problems at once, and the helpers that format issues and find
// text positions. The path here is only a label handed in with the text, and no file is opened
// under it.
const char* const kFile = "levels/test.json";

// Must stay sound: a problem in here could come out as the first issue of every edited case and
// hide the one under test. It is parsed afresh on each call, so no edit reaches another test.
Json minimalLevel() {
  return Json::parse(R"({
    "mode": 0, "level": 1,
    "start": { "position": [0, 1, 0] },
    "ground": [ { "from": [0, 0, -10], "to": [0, 0, 100], "width": 12 } ],
    "triggers": [ { "tag": "Levelcomplete", "position": [0, 2, 90], "size": [12, 4, 2] } ],
    "path": [ [0, 0, 0], [0, 0, 90] ]
  })");
}

std::string describe(const LevelIssues& issues) {
  std::string out;
  for (const LevelIssue& i : issues)
    out += "  " + formatIssue(i) + "\n";
  return out;
}

TEST(LevelParser, SoundFileGivesItsValues) {
  Json j = minimalLevel();
  // Mode 2 and the time limit go together, as a pro level without a clock is refused.
  j["mode"] = 2;
  j["timeLimit"] = 75.5;
  j["_note"] = "authors' notes are ignored";
  // Gives neither width nor look, so both defaults show below: a width of 10, and asphalt for a
  // street surface.
  j["ground"].push_back({{"from", {0, 0, 100}}, {"to", {0, 5, 150}}, {"surface", "street"}});
  j["triggers"].push_back({{"tag", "NosPickUp"}, {"position", {0, 1.5, 40}}});
  // The object form of a path point, which can carry boost and a speed; the plain arrays of the
  // minimal level leave boost off.
  j["path"].push_back({{"position", {0, 0, 120}}, {"boost", true}, {"maxSpeed", 60}});
  j["architecture"] = {
      {"sky", {0.1, 0.2, 0.3}},
      {"rain", true},
      {"clouds", 0.8},
      {"cutScene",
       {{"length", 3},
        {"path", {{{"time", 0}, {"position", {0, 5, -20}}, {"lookAt", {0, 0, 0}}}}}}}};
  LevelResult r = parseLevelText(j.dump(2), kFile);
  // Stops the test on failure, because the next line dereferences the level.
  ASSERT_TRUE(r.ok()) << describe(r.issues);
  const LevelFile& l = *r.level;
  EXPECT_EQ(l.file, kFile);
  EXPECT_EQ(l.mode, LevelMode::Pro);
  EXPECT_FLOAT_EQ(*l.timeLimit, 75.5f);
  ASSERT_EQ(l.ground.size(), 2u);
  EXPECT_EQ(l.ground[0].look, "dirt");  // the look follows the surface unless given
  EXPECT_EQ(l.ground[1].look, "asphalt");
  EXPECT_FLOAT_EQ(l.ground[0].width, 12);
  EXPECT_FLOAT_EQ(l.ground[1].width, 10);
  ASSERT_EQ(l.triggers.size(), 2u);
  EXPECT_EQ(l.triggers[1].box.size, dl::Vec3(2.5f));  // pickups have a default size
  ASSERT_EQ(l.path.size(), 3u);
  EXPECT_EQ(l.path[1].position, dl::Vec3(0, 0, 90));
  EXPECT_FALSE(l.path[1].boost);
  EXPECT_TRUE(l.path[2].boost);
  EXPECT_FLOAT_EQ(l.path[2].maxSpeed, 60);
  EXPECT_TRUE(l.look.rain);
  EXPECT_FLOAT_EQ(l.look.clouds, 0.8f);
  EXPECT_FLOAT_EQ(l.look.sky.b, 0.3f);
  ASSERT_TRUE(l.look.cutScene);
  EXPECT_EQ(l.look.cutScene->path.at(0).position, dl::Vec3(0, 5, -20));
}

// A bad file, and the first issue it must produce.
struct BadFile {
  const char* name;
  // A function rather than a string, so the text is built only when its case runs; one of them is
  // six million characters long.
  std::function<std::string()> text;
  // A JSON pointer to the offending value, empty when the issue concerns the text as a whole.
  const char* place;
  int line, column;  // 0 when it is not a syntax error
  // Only a part of the expected message, so the rest of the wording may change.
  const char* message;
};

std::string edited(const std::function<void(Json&)>& edit) {
  Json j = minimalLevel();
  edit(j);
  return j.dump(2);
}

std::string raw(const char* text) {
  return text;
}

// Columns count from 1 and point at the character where reading failed: in the first case two
// spaces, the quoted key and a space fill columns 1 to 10, so the stray 1 is at 11. Nesting fails
// at the 25th open bracket. In the small note the braces start at column 22 and the outer object
// is already one level, so the 24th brace, at column 45, is one too deep; brackets inside a string
// do not count.
const BadFile kBadFiles[] = {
    {"missing colon", [] { return raw("{\n  \"mode\": 0,\n  \"level\" 1\n}"); }, "", 3, 11,
     "syntax error"},
    {"trailing comma", [] { return raw("{ \"mode\": 0, }"); }, "", 1, 14, "syntax error"},
    {"unclosed string", [] { return raw("{\n\"name\": \"oops\n}"); }, "", 2, 14, "syntax error"},
    {"empty file", [] { return raw(""); }, "", 1, 1, "syntax error"},
    {"broken UTF-8", [] { return raw("{ \"name\": \"\xff\" }"); }, "", 1, 12, "syntax error"},
    {"deep nesting", [] { return std::string(100000, '['); }, "", 1, 25, "nested deeper than 24"},
    {"deep nesting in a note",
     [] { return "{\"_note\": " + std::string(3000000, '[') + std::string(3000000, ']') + "}"; },
     "", 0, 0, "too large"},
    {"deep nesting in a small note",
     [] { return "{\n\"_note\": \"[[\", \"_n\": " + std::string(30, '{') + "}"; }, "", 2, 45,
     "nested deeper"},
    {"mode of the smallest 64-bit integer",
     [] { return raw(R"({"mode": -9223372036854775808, "level": 1})"); }, "/mode", 0, 0,
     "too large"},
    {"coordinate far from the origin",
     [] { return edited([](Json& j) {
            // A valid JSON number and a finite one, so only a range check can catch it. The place
            // ends in 2 because it is the third coordinate.
            j["start"]["position"] = {0, 1, 1e30};
          }); },
     "/start/position/2", 0, 0, "too large"},
    {"too many ramps",
     [] {
       return edited([](Json& j) {
         // One ramp more than the limit. Each has its own z, so no two share a position.
         for (int i = 0; i < 301; ++i)
           j["ramps"].push_back({{"position", {0, 0, i}}, {"length", 10}, {"height", 1}});
       });
     },
     "/ramps", 0, 0, "301 ramps is too many for a level (at most 300)"},
    {"props stacked on one spot",
     [] {
       return edited([](Json& j) {
         Json prop = {{"position", {3, 0, 20}},
                      {"pieces", {{{"offset", {0, 0.5, 0}}, {"size", {1, 1, 1}}, {"mass", 5}}}}};
         j["props"] = {prop, prop};
         // About 0.22 m from the first prop, so the check has to catch near neighbours and not
         // just equal positions. The later prop is the one reported.
         j["props"][1]["position"] = {3.2, 0, 20.1};
       });
     },
     "/props/1/position", 0, 0, "stands on the spot of /props/0"},
    {"not an object", [] { return raw("[1, 2]"); }, "", 0, 0, "one JSON object"},
    {"duplicate key", [] { return raw(R"({"mode": 0, "ramps": [{"height": 1, "height": 2}]})"); },
     "/ramps/0/height", 0, 0, "appears twice"},
    {"unknown tag", [] { return edited([](Json& j) { j["triggers"][0]["tag"] = "Boost"; }); },
     "/triggers/0/tag", 0, 0, "unknown tag \"Boost\""},
    {"missing start point", [] { return edited([](Json& j) { j.erase("start"); }); }, "/start", 0,
     0, "start point"},
    {"gravity zone without camera",
     [] {
       return edited([](Json& j) {
         // Lands at index 1, behind the finish volume of the minimal level. The place names the
         // key that is absent.
         j["triggers"].push_back(
             {{"tag", "Gravity"}, {"position", {0, 5, 50}}, {"size", {10, 10, 10}}});
       });
     },
     "/triggers/1/camera", 0, 0, "gravity zone needs its camera"},
    {"prop piece without body",
     [] {
       return edited([](Json& j) {
         // In these nested braces a list of key and value pairs becomes an object, and the list
         // around it an array. The first piece has a mass and the second has none, so the index in
         // the place must be 1.
         j["props"] = {{{"position", {3, 0, 20}},
                        {"pieces",
                         {{{"offset", {0, 0.5, 0}}, {"size", {1, 1, 1}}, {"mass", 5}},
                          {{"offset", {0, 1.5, 0}}, {"size", {1, 1, 1}}}}}}};
       });
     },
     "/props/0/pieces/1/mass", 0, 0, "has a body"},
    {"wrong type",
     [] {
       return edited([](Json& j) {
         j["ramps"] = {{{"position", {0, 0, 30}}, {"length", 10}, {"height", "high"}}};
       });
     },
     "/ramps/0/height", 0, 0, "expected a number, found string"},
    {"negative size",
     [] { return edited([](Json& j) {
            // Only the middle number is negative, so the place must single out index 1.
            j["triggers"][0]["size"] = {12, -4, 2};
          }); },
     "/triggers/0/size/1", 0, 0, "must be above 0"},
    {"misspelt key",
     [] {
       return edited([](Json& j) {
         // The right key is there too, so the misspelt one is the only problem and no missing
         // height is reported before it.
         j["ramps"] = {{{"position", {0, 0, 30}}, {"length", 10}, {"height", 3}, {"heigth", 4}}};
       });
     },
     "/ramps/0/heigth", 0, 0, "unknown key (did you mean \"height\"?)"},
    {"unknown top-level key", [] { return edited([](Json& j) { j["trigers"] = Json::array(); }); },
     "/trigers", 0, 0, "unknown key (did you mean \"triggers\"?)"},
    {"mode out of range", [] { return edited([](Json& j) { j["mode"] = 3; }); }, "/mode", 0, 0,
     "0 racing, 1 mega-ramp or 2 pro"},
    {"fractional level", [] { return edited([](Json& j) { j["level"] = 1.5; }); }, "/level", 0, 0,
     "whole number"},
    {"clock on a racing level", [] { return edited([](Json& j) { j["timeLimit"] = 60; }); },
     "/timeLimit", 0, 0, "only the pro level"},
    {"pro level without clock", [] { return edited([](Json& j) { j["mode"] = 2; }); }, "/timeLimit",
     0, 0, "time limit"},
    {"one path point", [] { return edited([](Json& j) {
                              j["path"] = {{0, 0, 0}};
                            }); }, "/path", 0,
     0, "at least 2 points"},
    {"path point of two numbers", [] { return edited([](Json& j) {
                                         // The wrong count is blamed on the point as a whole, not
                                         // on one coordinate.
                                         j["path"][1] = {0, 1};
                                       }); },
     "/path/1", 0, 0, "3 numbers"},
    {"start in the air",
     [] { return edited([](Json& j) {
            // The ground lies at height 0 here, so the start hangs 20 m up; the minimal level's
            // start, 1 m up, is accepted.
            j["start"]["position"] = {0, 20, 0};
          }); }, "/start/position",
     0, 0, "floats 20 m above"},
    {"start beside the track",
     [] { return edited([](Json& j) {
            // The ground is 12 wide along x = 0, so x = 30 is well past its edge.
            j["start"]["position"] = {30, 1, 0};
          }); }, "/start/position",
     0, 0, "not over any ground"},
    {"door tag as a plain volume",
     [] { return edited([](Json& j) { j["triggers"][0]["tag"] = "door"; }); }, "/triggers/0/tag", 0,
     0, "put it in /doors"},
    {"no way to finish",
     [] { return edited([](Json& j) { j["triggers"][0]["tag"] = "CameraHeight"; }); }, "/triggers",
     0, 0, "no end"},
    {"unknown surface", [] { return edited([](Json& j) { j["ground"][0]["surface"] = "ice"; }); },
     "/ground/0/surface", 0, 0, "unknown surface \"ice\""},
    {"colour out of range",
     [] { return edited([](Json& j) {
            // Red and blue are within range, which leaves index 1 as the one to report.
            j["architecture"] = {{"sky", {0.5, 1.5, 0}}};
          }); },
     "/architecture/sky/1", 0, 0, "from 0 to 1"},
    {"steep ramp",
     [] {
       return edited([](Json& j) {
         // Rises 5 over a length of 2, roughly 68 degrees.
         j["ramps"] = {{{"position", {0, 0, 30}}, {"length", 2}, {"height", 5}}};
       });
     },
     "/ramps/0", 0, 0, "steeper than 45"},
};

class LevelParserBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(LevelParserBadFile, IsReportedWithFileAndPlace) {
  const BadFile& c = GetParam();
  LevelResult r = parseLevelText(c.text(), kFile);
  // Must stop the test here, since taking the front of an empty issue list is undefined.
  ASSERT_FALSE(r.ok());
  EXPECT_FALSE(r.level);
  // Only the first issue is compared, so an edit may cause further ones as long as they come
  // later.
  const LevelIssue& first = r.issues.front();
  EXPECT_EQ(first.file, kFile);
  EXPECT_EQ(first.place, c.place) << describe(r.issues);
  EXPECT_EQ(first.line, c.line) << describe(r.issues);
  EXPECT_EQ(first.column, c.column) << describe(r.issues);
  EXPECT_NE(first.message.find(c.message), std::string::npos) << describe(r.issues);
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelParserBadFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so "broken
                           // UTF-8" becomes broken_UTF_8. Two cases whose names differ only in
                           // punctuation would collide.
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

TEST(LevelParser, ReportsEveryStructuralProblemAtOnce) {
  std::string text = edited([](Json& j) {
    j["triggers"][0]["size"] = "big";
    j["ground"][0]["width"] = -1;
    j["extra"] = 1;
  });
  LevelResult r = parseLevelText(text, kFile);
  std::vector<std::string> places;
  for (const LevelIssue& i : r.issues)
    places.push_back(i.place);
  // The order is the parser's and not that of the edits: the ground comes before the triggers, and
  // the unknown key last.
  EXPECT_EQ(places, (std::vector<std::string>{"/ground/0/width", "/triggers/0/size", "/extra"}))
      << describe(r.issues);
}

TEST(LevelParser, IssuesReadAsFilePlaceMessage) {
  EXPECT_EQ(formatIssue({"a.json", "", 3, 17, "syntax error"}), "a.json:3:17: syntax error");
  EXPECT_EQ(formatIssue({"a.json", "/ramps/2/height", 0, 0, "missing"}),
            "a.json: /ramps/2/height: missing");
  // In a JSON pointer a slash separates keys, so one inside a key is written ~1 and a tilde ~0.
  // Tildes have to be replaced first, or the one in ~1 would be escaped again.
  EXPECT_EQ(pointerToken("a/b~c"), "a~1b~0c");
}

TEST(LevelParser, TextPositionCountsLinesAndColumns) {
  std::string text = "ab\ncd\n\nef";
  EXPECT_EQ(textPosition(text, 0).line, 1);
  EXPECT_EQ(textPosition(text, 4).line, 2);
  EXPECT_EQ(textPosition(text, 4).column, 2);
  EXPECT_EQ(textPosition(text, 7).line, 4);
  EXPECT_EQ(textPosition(text, 7).column, 1);
  EXPECT_EQ(textPosition(text, 99).line, 4);  // past the end: the end
}

TEST(LevelParser, MissingFileIsAnIssue) {
  // Goes through the reader that opens the file itself, where a failure to open must come back as
  // an issue like any other.
  LevelResult r = parseLevel("/nonexistent/dir/level.json");
  ASSERT_EQ(r.issues.size(), 1u);
  EXPECT_EQ(r.issues[0].file, "/nonexistent/dir/level.json");
  EXPECT_EQ(r.issues[0].message, "no such file");
}

}  // namespace
}  // namespace game
