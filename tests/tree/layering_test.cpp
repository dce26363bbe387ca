// The layers of the source tree, read from the #include lines of every file under src/:
//   - engine/ never includes game/ or app/ code;
//   - game/ and app/ never include a backend (SDL, OpenGL, EGL, Bullet, SQLite) directly;
//   - a backend's headers appear only in the engine modules that wrap it (SQLite: engine/store);
//   - engine/core depends on no other engine module (math and tween sit below and beside it);
//   - the game's folders stand in one order, and a folder includes only itself and those below it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Include {
  std::string file;  // relative to src/
  int line = 0;
  std::string target;  // what is between the quotes or angle brackets
};

std::vector<Include> includesUnder(const fs::path& root) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
  std::vector<Include> found;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    auto ext = entry.path().extension();
    if (ext != ".h" && ext != ".cpp") continue;
    std::ifstream in(entry.path());
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
      ++number;
      std::smatch m;
      if (std::regex_search(text, m, kInclude))
        found.push_back({fs::relative(entry.path(), root).generic_string(), number, m[1]});
    }
  }
  return found;
}

bool startsWith(const std::string& s, const std::string& prefix) {
  return s.rfind(prefix, 0) == 0;
}

// The backend libraries, each with the engine modules allowed to include it.
struct Backend {
  std::string name;
  std::regex header;
  std::vector<std::string> owners;  // engine/<module>/
};

const std::vector<Backend>& backends() {
  static const std::vector<Backend> list = {
      {"SDL", std::regex(R"(^SDL2?[/_.])"), {"engine/platform/", "engine/audio/"}},
      {"OpenGL",
       std::regex(R"(^(GL/|epoxy/|GLES))"),
       {"engine/render/", "engine/ui/", "engine/platform/"}},
      {"EGL", std::regex(R"(^EGL/)"), {"engine/render/", "engine/platform/"}},
      {"Bullet",
       std::regex(R"(^(bullet/|btBullet|BulletCollision/|BulletDynamics/|LinearMath/))"),
       {"engine/physics/"}},
      {"SQLite", std::regex(R"(^sqlite3)"), {"engine/store/"}},
  };
  return list;
}

// The game's folders from the bottom up. A folder may include only itself and the folders before
// it in this list; the autopilot stands on top, beside the program, and may use any of them.
const std::vector<std::string>& gameOrder() {
  static const std::vector<std::string> order = {
      "state",      // stored keys, scene numbers, shared records, the ride links
      "ui",         // the game's UI kit: themed buttons, panels, the star row
      "economy",    // wallet, daily bonus, store
      "audio",      // the sound manager, the game's tunes and sound recipes
      "ads",        // the ad manager, the consent question, the ad overlay
      "analytics",  // the game's events
      "bike",       // the bike and its effects
      "camera",     // the follow camera and the other views
      "gameplay",   // the ride's controller, clock, level end, rewards, checkpoints
      "level",      // the level format, its checker and its builders
      "garage",     // the bikes and riders on offer
      "frontend",   // the screens and dialogs
      "scenes",     // scene assembly: splash, menu scene, ride scene, HUD, showrooms
      "autopilot",  // rides and answers dialogs in place of the player
  };
  return order;
}

// The game folder of a path under src/ ("game/bike/x.h" -> "bike"), or "" outside game/.
std::string gameFolder(const std::string& path) {
  if (!startsWith(path, "game/")) return "";
  auto slash = path.find('/', 5);
  return slash == std::string::npos ? "" : path.substr(5, slash - 5);
}

int gameRank(const std::string& folder) {
  const auto& order = gameOrder();
  for (size_t i = 0; i < order.size(); ++i)
    if (order[i] == folder) return static_cast<int>(i);
  return -1;
}

// Include cycles between game folders, each as one line naming a file of every step:
// "cycle: game/a (a/x.cpp:3) -> game/b (b/y.h:7) -> game/a". The order above already refuses the
// upward step of any cycle; this says which files close the loop.
std::vector<std::string> gameFolderCycles(const std::vector<Include>& includes) {
  std::map<std::string, std::map<std::string, std::string>> edges;  // from -> to -> "file:line"
  for (const Include& i : includes) {
    std::string from = gameFolder(i.file), to = gameFolder(i.target);
    if (!from.empty() && !to.empty() && from != to && !edges[from].count(to))
      edges[from][to] = i.file + ":" + std::to_string(i.line);
  }
  std::vector<std::string> cycles;
  std::set<std::string> done;
  std::vector<std::string> path;
  std::function<void(const std::string&)> visit = [&](const std::string& folder) {
    auto onPath = std::find(path.begin(), path.end(), folder);
    if (onPath != path.end()) {
      std::string line = "cycle: ";
      for (auto it = onPath; it != path.end(); ++it) {
        const std::string& next = (it + 1 == path.end()) ? folder : *(it + 1);
        line += "game/" + *it + " (" + edges[*it][next] + ") -> ";
      }
      cycles.push_back(line + "game/" + folder);
      return;
    }
    if (done.count(folder)) return;
    path.push_back(folder);
    for (const auto& [to, where] : edges[folder])
      visit(to);
    path.pop_back();
    done.insert(folder);
  };
  for (const auto& [from, targets] : edges)
    visit(from);
  return cycles;
}

// Every break of the rules, one line each: "file:line: includes X: why".
std::vector<std::string> layeringProblems(const std::vector<Include>& includes) {
  std::vector<std::string> problems;
  auto report = [&](const Include& i, const std::string& why) {
    problems.push_back(i.file + ":" + std::to_string(i.line) + ": includes " + i.target + ": " +
                       why);
  };
  for (const Include& i : includes) {
    bool engine = startsWith(i.file, "engine/");
    if (engine && (startsWith(i.target, "game/") || startsWith(i.target, "app/")))
      report(i, "the engine never depends on the game or the program");
    if (startsWith(i.file, "engine/core/") && startsWith(i.target, "engine/") &&
        !startsWith(i.target, "engine/core/") && !startsWith(i.target, "engine/math/"))
      report(i, "engine/core depends on no other engine module");
    std::string from = gameFolder(i.file), to = gameFolder(i.target);
    if (!from.empty() && gameRank(from) < 0)
      report(i, "game/" + from + " is not in the game's folder order (add it to gameOrder)");
    if (!from.empty() && !to.empty() && gameRank(from) >= 0 && gameRank(to) > gameRank(from))
      report(i, "game/" + from + " stands below game/" + to + " and may not include it");
    for (const Backend& b : backends()) {
      if (!std::regex_search(i.target, b.header)) continue;
      bool owned = false;
      for (const std::string& owner : b.owners)
        owned = owned || startsWith(i.file, owner);
      if (!owned)
        report(i, b.name + " is reached only through its engine module" +
                      (engine ? "" : " (game and program code use engine/ interfaces)"));
    }
  }
  for (const std::string& cycle : gameFolderCycles(includes))
    problems.push_back(cycle);
  return problems;
}

TEST(Layering, TheSourceTreeKeepsItsLayers) {
  auto problems = layeringProblems(includesUnder(fs::path(DIRTLINE_SOURCE_DIR) / "src"));
  std::string all;
  for (const std::string& p : problems)
    all += p + "\n";
  EXPECT_TRUE(problems.empty()) << all;
}

TEST(Layering, ACycleBetweenGameFoldersIsNamedByItsFiles) {
  auto cycles = gameFolderCycles({{"game/bike/bike_switch.cpp", 5, "game/camera/bike_camera.h"},
                                  {"game/camera/bike_camera.h", 17, "game/bike/bike_control.h"}});
  ASSERT_EQ(cycles.size(), 1u);
  EXPECT_NE(cycles[0].find("game/bike/bike_switch.cpp:5"), std::string::npos) << cycles[0];
  EXPECT_NE(cycles[0].find("game/camera/bike_camera.h:17"), std::string::npos) << cycles[0];
  EXPECT_TRUE(
      gameFolderCycles({{"game/camera/bike_camera.h", 17, "game/bike/bike_control.h"}}).empty());
}

TEST(Layering, EachRuleCatchesItsBreak) {
  struct Case {
    Include include;
    bool refused;
  };
  const Case cases[] = {
      {{"engine/render/renderer.cpp", 3, "game/bike/bike_control.h"}, true},
      {{"engine/ui/canvas.h", 3, "app/options.h"}, true},
      {{"game/bike/bike_frame_step.cpp", 3, "SDL2/SDL.h"}, true},
      {{"game/scenes/ride_scene.cpp", 3, "btBulletDynamicsCommon.h"}, true},
      {{"app/main.cpp", 3, "epoxy/gl.h"}, true},
      {{"app/game_app.cpp", 3, "sqlite3.h"}, true},
      {{"engine/render/renderer.cpp", 3, "BulletCollision/btShape.h"}, true},
      {{"engine/core/engine.cpp", 3, "engine/physics/rigid_body.h"}, true},
      {{"engine/core/engine.cpp", 3, "engine/math/vec.h"}, false},
      {{"engine/core/prefs.cpp", 3, "sqlite3.h"}, true},
      {{"engine/core/prefs.cpp", 3, "engine/store/sqlite_prefs.h"}, true},
      {{"engine/store/sqlite_prefs.cpp", 3, "sqlite3.h"}, false},
      {{"engine/store/sqlite_prefs.h", 3, "engine/core/prefs.h"}, false},
      {{"engine/physics/world.cpp", 3, "btBulletDynamicsCommon.h"}, false},
      {{"engine/platform/window.cpp", 3, "SDL2/SDL.h"}, false},
      {{"game/bike/bike_frame_step.cpp", 3, "engine/physics/rigid_body.h"}, false},
      {{"app/main.cpp", 3, "game/scenes/game_scenes.h"}, false},
      {{"game/bike/bike_frame_step.cpp", 3, "game/frontend/rate_dialog.h"}, true},
      {{"game/state/game_constant.cpp", 3, "game/ui/ui_kit.h"}, true},
      {{"game/scenes/ride_scene.cpp", 3, "game/autopilot/autopilot.h"}, true},
      {{"game/newfolder/thing.cpp", 3, "game/state/stored_keys.h"}, true},
      {{"game/frontend/ride_progress.cpp", 3, "game/bike/bike_control.h"}, false},
      {{"game/autopilot/autopilot.cpp", 3, "game/scenes/ride_scene.h"}, false},
      {{"game/bike/bike_gearbox.cpp", 3, "game/bike/bike_control.h"}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(!layeringProblems({c.include}).empty(), c.refused)
        << c.include.file << " including " << c.include.target;
}

}  // namespace
