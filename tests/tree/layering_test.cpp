// The layers of the source tree, read from the #include lines of every file under src/:
//   - engine/ never includes game/ or app/ code;
//   - game/ and app/ never include a backend (SDL, OpenGL, EGL, Bullet, SQLite) directly;
//   - a backend's headers appear only in the engine modules that wrap it;
//   - engine/core depends on no other engine module (math and tween sit below and beside it).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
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
      {"SQLite", std::regex(R"(^sqlite3)"), {"engine/core/"}},
  };
  return list;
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
  return problems;
}

TEST(Layering, TheSourceTreeKeepsItsLayers) {
  auto problems = layeringProblems(includesUnder(fs::path(DIRTLINE_SOURCE_DIR) / "src"));
  std::string all;
  for (const std::string& p : problems)
    all += p + "\n";
  EXPECT_TRUE(problems.empty()) << all;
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
      {{"engine/physics/world.cpp", 3, "btBulletDynamicsCommon.h"}, false},
      {{"engine/platform/window.cpp", 3, "SDL2/SDL.h"}, false},
      {{"game/bike/bike_frame_step.cpp", 3, "engine/physics/rigid_body.h"}, false},
      {{"app/main.cpp", 3, "game/scenes/game_scenes.h"}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(!layeringProblems({c.include}).empty(), c.refused)
        << c.include.file << " including " << c.include.target;
}

}  // namespace
