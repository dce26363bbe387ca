/*
 * Exercises the desktop device without a window: the memory figure, opening links, the log lines
 * left by refusals, and the sleep and quit state. Links are checked by swapping the real opener
 * for a shell command that records its argument in a file. That command runs as a separate
 * process, so openUrl is followed by waitForOpeners before the file is read.
 */
#include "engine/platform/desktop_device.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "support/engine_fixture.h"

namespace dl {
namespace {

TEST(DesktopDeviceTest, MemoryIsTheMachinesTotal) {
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  long long kb = 0;
  meminfo >> key >> kb;
  ASSERT_EQ(key, "MemTotal:");
  DesktopDevice device;
  EXPECT_GT(device.systemMemoryMB(), 0);
  // The tolerance is 2% plus 1 MB in whole numbers: 16777216 kB gives 16384 MB, give or take 328.
  EXPECT_NEAR(device.systemMemoryMB(), kb / 1024, kb / 1024 / 50 + 1);
  EXPECT_EQ(readSystemMemoryMB(), device.systemMemoryMB());
}

class OpenUrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setLogEcho(false);
    clearLog();
    // The process id keeps test processes running side by side off each other's file. Tests in one
    // process share the name, so the old file is removed before each.
    out_ = std::string(DIRTLINE_BINARY_DIR) + "/opened-url-" + std::to_string(getpid()) + ".txt";
    std::remove(out_.c_str());
    // A stand-in opener that writes its one argument to a file exactly as it arrived. It is the
    // only shell here, and it reads the link as "$1", never as code.
    device.setOpenerCommand(
        {"/bin/sh", "-c", "printf '%s|%s' \"$1\" \"$#\" > '" + out_ + "'", "opener"});
  }
  void TearDown() override {
    std::remove(out_.c_str());
    setLogEcho(true);
  }
  // Gives an empty string when no opener has written the file.
  std::string opened() {
    std::ifstream in(out_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  DesktopDevice device;
  std::string out_;
};

TEST_F(OpenUrlTest, LinkArrivesAsOneUntouchedArgument) {
  // Shell syntax inside a link must reach the opener as plain text.
  const std::string url = "https://example.com/a?b=1&c=$(touch${IFS}/tmp/x);d=`id`|e";
  ASSERT_TRUE(device.openUrl(url));
  EXPECT_EQ(device.waitForOpeners(), 1);
  // The opener appends a bar and its argument count, so a link split into several arguments would
  // not end in 1.
  EXPECT_EQ(opened(), url + "|1");
}

TEST_F(OpenUrlTest, OnlyHttpAndHttpsAreOpened) {
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com",
                          "https://exa mple.com", "http://", "", "-e https://example.com"}) {
    EXPECT_FALSE(device.openUrl(bad)) << bad;
  }
  EXPECT_EQ(device.waitForOpeners(), 0);
  EXPECT_TRUE(logContains("refused to open link"));
  EXPECT_TRUE(device.openUrl("http://example.com/path"));
  EXPECT_EQ(device.waitForOpeners(), 1);
  EXPECT_EQ(opened(), "http://example.com/path|1");
}

TEST_F(OpenUrlTest, ControlAndRightToLeftCharactersAreRefusedAndLoggedEscaped) {
  for (const char* bad : {"https://example.com/a\nrefused to open link: fake",
                          "https://example.com/\x7f", "https://example.com/\xc2\x85",
                          "https://\xe2\x80\xaemoc.elgoog",    // right-to-left override
                          "https://example.com/\xe2\x81\xa7",  // first strong isolate
                          "https://example.com/\xff", "https://example.com/\xc0\xaf"}) {
    clearLog();
    EXPECT_FALSE(device.openUrl(bad)) << bad;
    EXPECT_TRUE(logContains("refused to open link: https://")) << bad;
    // The first link carries a line break and a forged refusal, which a raw break would turn into
    // a log line of its own.
    EXPECT_FALSE(logContains("\n")) << bad;
  }
  // The log is cleared at the top of each pass, so it still holds the last link's refusal.
  EXPECT_TRUE(logContains("\\xc0\\xaf"));
  EXPECT_EQ(device.waitForOpeners(), 0);
  EXPECT_TRUE(device.openUrl("https://example.com/caf\xc3\xa9"));  // plain non-ASCII is fine
  EXPECT_EQ(device.waitForOpeners(), 1);
}

TEST_F(OpenUrlTest, MissingOpenerIsReportedNotFatal) {
  device.setOpenerCommand({"dirtline-no-such-opener"});
  // The link itself is acceptable, so false comes from the failed start alone.
  EXPECT_FALSE(device.openUrl("https://example.com"));
  EXPECT_TRUE(logContains("could not start dirtline-no-such-opener"));
}

TEST(DesktopDeviceTest, SleepTimeoutVibrationAndQuitWorkWithoutAWindow) {
  DesktopDevice device;
  device.setSleepTimeout(-1);
  EXPECT_EQ(device.sleepTimeout(), -1);
  device.setSleepTimeout(30);
  EXPECT_EQ(device.sleepTimeout(), 30);
  device.vibrate();
  EXPECT_FALSE(device.quitRequested());
  device.quit();
  EXPECT_TRUE(device.quitRequested());
}

}  // namespace
}  // namespace dl
