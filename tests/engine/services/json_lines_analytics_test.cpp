// The analytics file in the data folder: whole lines only, within its bound whatever stands in
// the way of rotation, and never written through a symbolic link.
#include "engine/services/json_lines_analytics.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "support/scratch_dir.h"

namespace dl {
namespace {

namespace fs = std::filesystem;

std::string contentOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every line is a whole event.
void expectWholeLines(const std::string& text) {
  ASSERT_TRUE(text.empty() || text.back() == '\n') << text;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_EQ(line.rfind("{\"name\":", 0), 0u) << line;
    EXPECT_EQ(line.back(), '}') << line;
    EXPECT_EQ(line.find("}{"), std::string::npos) << "two events glued: " << line;
  }
}

size_t count(const std::vector<std::string>& lines, const std::string& text) {
  size_t n = 0;
  for (const std::string& l : lines)
    n += l.find(text) != std::string::npos;
  return n;
}

TEST(JsonLinesAnalyticsFile, AFullDiskCutsNoLineInHalf) {
  test::ScratchDir dir("analytics");
  const fs::path file = dir / "analytics.jsonl";
  dir.write("analytics.jsonl", "{\"name\":\"kept\"}\n{\"name\":\"half");  // a killed run's tail
  JsonLinesAnalytics sink(file);
  ASSERT_TRUE(sink.ready());
  EXPECT_EQ(contentOf(file), "{\"name\":\"kept\"}\n") << "the unfinished line is cut off";
  sink.logEvent("first");
  // The disk fills: the file may grow by 20 bytes only, less than one event.
  ::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  rlimit tight = saved;
  tight.rlim_cur = fs::file_size(file) + 20;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
  clearLog();
  sink.logEvent("lost_one");
  sink.logEvent("lost_two");
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
  EXPECT_EQ(count(logLines(), "analytics: cannot write"), 1u) << "said once";
  sink.logEvent("after");
  const std::string text = contentOf(file);
  expectWholeLines(text);
  EXPECT_EQ(text.find("lost"), std::string::npos);
  EXPECT_NE(text.find("\"after\""), std::string::npos);
}

TEST(JsonLinesAnalyticsFile, BlockedRotationKeepsTheBoundAndIsLoggedOnce) {
  test::ScratchDir dir("analytics");
  const fs::path file = dir / "analytics.jsonl";
  fs::create_directory(dir / "analytics.jsonl.1");  // rotation cannot rename onto a folder
  const uintmax_t bound = 1000;
  JsonLinesAnalytics sink(file, bound);
  clearLog();
  for (int i = 0; i < 100; ++i)
    sink.logEvent("event_" + std::to_string(i));
  EXPECT_LE(fs::file_size(file), bound);
  EXPECT_EQ(count(logLines(), "cannot rotate"), 1u);
  expectWholeLines(contentOf(file));
  fs::remove(dir / "analytics.jsonl.1");  // the way is free again: rotation resumes
  sink.logEvent("after");
  EXPECT_TRUE(fs::is_regular_file(dir / "analytics.jsonl.1"));
  EXPECT_NE(contentOf(file).find("\"after\""), std::string::npos);
}

TEST(JsonLinesAnalyticsFile, ALinkInThePlaceOfTheFileIsNotFollowed) {
  test::ScratchDir dir("analytics");
  const fs::path target = dir.write("elsewhere.txt", "someone else's file\n");
  fs::create_symlink(target, dir / "analytics.jsonl");
  JsonLinesAnalytics sink(dir / "analytics.jsonl");
  EXPECT_FALSE(sink.ready());
  sink.logEvent("event");
  EXPECT_EQ(contentOf(target), "someone else's file\n");
}

}  // namespace
}  // namespace dl
