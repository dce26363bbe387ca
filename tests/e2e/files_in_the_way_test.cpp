// A named pipe (or another non-file) put where the game reads or appends a file: each reader
// refuses it at once and goes on as with a missing file, instead of waiting for a writer that
// never comes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "engine/audio/sound_cache.h"
#include "engine/services/json_lines_analytics.h"
#include "engine/ui/font_face.h"
#include "game/ads/service_config.h"
#include "game/garage/garage_file.h"
#include "game/level/level_parser.h"
#include "support/scratch_dir.h"

namespace dl::test {
namespace {

namespace fs = std::filesystem;

struct Reader {
  const char* what;
  const char* file;
  // True when the reader refused the file (and so used what it uses without one).
  std::function<bool(const fs::path&)> refuses;
};

TEST(FilesInTheWay, EveryReaderRefusesANamedPipeAtOnce) {
  const Reader readers[] = {
      {"services file", "services.json",
       [](const fs::path& f) {
         std::vector<std::string> problems;
         game::parseServiceConfig(f, problems);
         return problems.size() == 1;
       }},
      {"level file", "race1.json", [](const fs::path& f) { return !game::parseLevel(f).level; }},
      {"garage file", "garage.json",
       [](const fs::path& f) { return !game::parseGarageFile(f).garage; }},
      {"analytics file", "analytics.jsonl",
       [](const fs::path& f) { return !JsonLinesAnalytics(f).ready(); }},
      {"sound cache file", "music_menu.clip",
       [](const fs::path& f) { return !SoundCache(f.parent_path(), 1).load("music_menu"); }},
      {"font", "font.ttf", [](const fs::path& f) { return FontFace::load(f.string()) == nullptr; }},
  };
  for (const Reader& r : readers) {
    SCOPED_TRACE(r.what);
    ScratchDir dir("pipe");
    const fs::path pipe = dir / r.file;
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    EXPECT_TRUE(r.refuses(pipe));
    EXPECT_TRUE(fs::is_fifo(pipe)) << "left as it was";
  }
}

}  // namespace
}  // namespace dl::test
