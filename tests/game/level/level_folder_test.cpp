// Checking a folder of level files together, and the shipped levels themselves.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "game/level/level_folder.h"
#include "game/state/game_constant.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Writes small level files into a temporary folder and compares what the folder loader, the
// command line check and the merge of player levels make of them; the last test loads the shipped
// levels instead. levelText gives a sound level for a mode and number, so a test gets a fault only
// where it puts one. Only mode 2 gets a time limit, because the parser demands one there and
// refuses it on a racing level. The fixture gives each test an empty folder and deletes it
// afterwards.
std::string levelText(int mode, int level) {
  std::string clock = mode == 2 ? R"("timeLimit": 60,)" : "";
  return R"({ "mode": )" + std::to_string(mode) + R"(, "level": )" + std::to_string(level) + "," +
         clock + R"(
    "start": { "position": [0, 0.6, 0] },
    "ground": [ { "from": [0, 0, -10], "to": [0, 0, 100], "width": 12 } ],
    "triggers": [ { "tag": "Levelcomplete", "position": [0, 2, 90], "size": [12, 4, 2] } ],
    "path": [ [0, 0, 0], [0, 0, 90] ] })";
}

class LevelFolderTest : public ::testing::Test {
 protected:
  // The test's name is part of the folder's name, so different tests run at once in separate
  // processes do not write into each other's folder.
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("dirtline_levels_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that died before TearDown leaves its files behind, and they would be counted as levels
    // here.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before a
  // loader opens the file.
  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name) << text;
  }
  fs::path dir_;
};

// The file names run against the order of modes and levels, so a result sorted by name would fail.
// The text file must yield neither a level nor an issue.
TEST_F(LevelFolderTest, LoadsSoundFilesInOrderAndReportsTheRest) {
  write("b_pro.json", levelText(2, 1));
  write("a_race2.json", levelText(0, 2));
  write("c_race1.json", levelText(0, 1));
  write("d_again.json", levelText(0, 2));  // the same mode and level as a_race2.json
  write("e_broken.json", "{ \"mode\": 0,\n  oops }");
  write("notes.txt", "not a level");
  LevelFolder folder = loadLevelFolder(dir_);

  // Sorted by mode and then level: racing 1 from c_race1, racing 2 from a_race2, pro 1 from b_pro.
  ASSERT_EQ(folder.levels.size(), 3u);
  EXPECT_EQ(folder.levels[0].level, 1);
  EXPECT_EQ(folder.levels[0].mode, LevelMode::Racing);
  EXPECT_EQ(folder.levels[1].level, 2);
  EXPECT_EQ(fs::path(folder.levels[1].file).filename(), "a_race2.json");  // the first one stays
  EXPECT_EQ(folder.levels[2].mode, LevelMode::Pro);

  ASSERT_EQ(folder.issues.size(), 2u);
  EXPECT_EQ(fs::path(folder.issues[0].file).filename(), "d_again.json");
  // Files are read in name order, so d_again.json comes second and is the one reported, at the key
  // that clashes.
  EXPECT_EQ(folder.issues[0].place, "/level");
  EXPECT_NE(folder.issues[0].message.find("already a_race2.json"), std::string::npos);
  EXPECT_EQ(fs::path(folder.issues[1].file).filename(), "e_broken.json");
  EXPECT_EQ(folder.issues[1].line, 2);
  EXPECT_EQ(folder.issues[1].column, 3);
}

TEST_F(LevelFolderTest, CommandLineCheckPrintsIssuesAndFails) {
  write("good.json", levelText(0, 1));
  std::ostringstream out;
  EXPECT_EQ(runLevelCheck(dir_, out), 0);
  EXPECT_NE(out.str().find("1 level(s) sound, 0 problem(s)"), std::string::npos);

  // An empty array is valid JSON, so this fails on its shape and not on its syntax. The sound file
  // is still beside it, and one bad file is enough to turn the result to 1.
  write("bad.json", "[]");
  std::ostringstream again;
  EXPECT_EQ(runLevelCheck(dir_, again), 1);
  EXPECT_NE(again.str().find("bad.json: a level file holds one JSON object"), std::string::npos)
      << again.str();
}

TEST_F(LevelFolderTest, CommandLineCheckPrintsEachLevelsShapeAndRidingTime) {
  write("race.json", levelText(0, 1));
  write("pro.json", levelText(2, 1));
  std::ostringstream out;
  // Stands in for the autopilot, so the check gets riding times without a ride being simulated.
  auto timer = [](const LevelFile& l) -> std::optional<double> {
    if (l.mode == LevelMode::Pro) return std::nullopt;  // as if the autopilot never finished
    return 52.25;
  };
  EXPECT_EQ(runLevelCheck(dir_, out, timer), 1) << "a level nobody can finish fails the check";
  const std::string text = out.str();
  // 52.25 has an exact binary form, so printing one decimal meets a true tie and rounds to the
  // even digit: 52.2, not 52.3.
  EXPECT_NE(text.find("race.json: racing 1: ground 1, ramps 0, doors 0, props 0, decor 0 | "
                      "volumes: Levelcomplete 1 | autopilot 52.2 s"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("pro.json: pro 1: ground 1"), std::string::npos) << text;
  EXPECT_NE(text.find("autopilot did not finish"), std::string::npos) << text;
  EXPECT_NE(text.find("1 level(s) the autopilot did not finish"), std::string::npos) << text;
}

TEST_F(LevelFolderTest, EmptyOrMissingFolderIsAnIssue) {
  // A folder without levels counts as a problem, so a wrong path cannot pass as a clean check.
  EXPECT_EQ(checkLevelFolder(dir_).size(), 1u);
  LevelIssues missing = checkLevelFolder(dir_ / "nowhere");
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(missing[0].message, "no such folder");
}

TEST_F(LevelFolderTest, ThingsNamedLikeLevelsThatAreNotFilesAreToldApart) {
  fs::create_directory(dir_ / "folder.json");
  ASSERT_EQ(::mkfifo((dir_ / "pipe.json").c_str(), 0600), 0);  // never opened: it would block
  // The target is never created, so the link leads nowhere.
  fs::create_symlink(dir_ / "gone", dir_ / "dangling.json");
  LevelIssues issues = checkLevelFolder(dir_);
  // Keyed by file name, since the order of the issues is not under test. A file without an issue
  // reads as an empty message and fails its expectation.
  std::map<std::string, std::string> byFile;
  for (const LevelIssue& i : issues)
    byFile[fs::path(i.file).filename().string()] = i.message;
  EXPECT_NE(byFile["folder.json"].find("a folder"), std::string::npos) << byFile["folder.json"];
  EXPECT_NE(byFile["pipe.json"].find("not a plain file"), std::string::npos);
  EXPECT_NE(byFile["dangling.json"].find("a link to nothing"), std::string::npos);
}

TEST_F(LevelFolderTest, PlayerLevelsJoinTheShippedOnesUnderNumbersOfTheirOwn) {
  fs::create_directories(dir_ / "shipped");
  fs::create_directories(dir_ / "own");
  std::ofstream(dir_ / "shipped" / "race_1.json") << levelText(0, 1);
  std::ofstream(dir_ / "shipped" / "pro_1.json") << levelText(2, 1);
  // A copy of a shipped level under the shipped name, with its own ground: a level of its own.
  std::string copy = levelText(0, 1);
  // The 12 characters replaced are the 11 of the found text and the space after it, so the closing
  // brace follows directly and the JSON stays sound.
  copy.replace(copy.find("\"width\": 12"), 12, "\"width\": 30");
  std::ofstream(dir_ / "own" / "race_1.json") << copy;
  std::ofstream(dir_ / "own" / "b_broken.json") << "{ \"mode\": 0,\n  oops }";
  std::ofstream(dir_ / "own" / "c_pro.json") << levelText(2, 1);

  LevelFolder folder = loadLevelFolder(dir_ / "shipped");
  addPlayerLevels(folder, dir_ / "own");
  EXPECT_TRUE(folder.issues.empty()) << "the player's files are not the shipped levels' issues";
  ASSERT_EQ(folder.playerLevels.size(), 3u);
  // Player levels are listed in file name order, the broken one included.
  const PlayerLevelEntry &broken = folder.playerLevels[0], &pro = folder.playerLevels[1],
                         &copied = folder.playerLevels[2];
  EXPECT_EQ(broken.fileName, "b_broken.json");
  // A file that cannot be parsed has no mode to show, so it carries -1 and its error text, which
  // must begin with file, line and column.
  EXPECT_EQ(broken.mode, -1);
  EXPECT_EQ(broken.error.rfind("b_broken.json:2:3:", 0), 0u) << broken.error;
  EXPECT_EQ(pro.mode, 2);
  EXPECT_EQ(copied.mode, 0);
  EXPECT_TRUE(copied.error.empty());
  // The broken file comes first in the list but uses up no number, and the count runs on across
  // modes: pro gets the first, racing the next.
  EXPECT_EQ(pro.number, GameConstant::kFirstPlayerLevel);
  EXPECT_EQ(copied.number, GameConstant::kFirstPlayerLevel + 1);

  // The shipped racing level 1 is still the shipped file; the copy rides under its own number.
  std::map<std::pair<LevelMode, int>, std::string> byNumber;
  // Both racing files are called race_1.json, so the parent folder is what tells them apart.
  for (const LevelFile& l : folder.levels)
    byNumber[{l.mode, l.level}] = fs::path(l.file).parent_path().filename().string();
  auto from = [&](LevelMode mode, int number) { return byNumber[{mode, number}]; };
  // Two shipped levels and the two sound ones of the player; the broken file is listed but not
  // playable.
  EXPECT_EQ(folder.levels.size(), 4u);
  EXPECT_EQ(from(LevelMode::Racing, 1), "shipped");
  EXPECT_EQ(from(LevelMode::Pro, 1), "shipped");
  EXPECT_EQ(from(LevelMode::Racing, copied.number), "own");
  EXPECT_EQ(from(LevelMode::Pro, pro.number), "own");

  // No folder of one's own is no problem.
  LevelFolder plain = loadLevelFolder(dir_ / "shipped");
  addPlayerLevels(plain, dir_ / "nowhere");
  EXPECT_TRUE(plain.playerLevels.empty());
  EXPECT_TRUE(plain.issues.empty());
}

TEST(ShippedLevels, EveryFilePassesTheCheck) {
  LevelFolder folder = loadLevelFolder(defaultLevelFolder());
  // Gathers all issues first, so one failed run names every bad file.
  std::string report;
  for (const LevelIssue& i : folder.issues)
    report += formatIssue(i) + "\n";
  EXPECT_TRUE(folder.issues.empty()) << report;

  std::set<std::pair<LevelMode, int>> have;
  for (const LevelFile& l : folder.levels)
    have.insert({l.mode, l.level});
  EXPECT_TRUE(have.count({LevelMode::Racing, 1}));
  EXPECT_TRUE(have.count({LevelMode::Pro, 1}));
}

}  // namespace
}  // namespace game
