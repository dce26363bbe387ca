// The services file: whatever is in it or in its place, the game starts; each bad entry is
// reported on its own and keeps its built-in value while every valid entry is used.
#include "game/ads/service_config.h"

#include <gtest/gtest.h>

#include "support/scratch_dir.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Such a file is rejected as a whole. In the first case the banner "b-1" is valid, yet it is
// dropped because the number beside it does not fit a double.
TEST(ServiceConfigFile, AFileThatCannotBeUsedGivesTheBuiltInValuesAndOneProblem) {
  struct Case {
    const char* what;
    const char* text;  // null: a folder in the file's place
  };
  const Case cases[] = {
      {"a number out of range", R"({"_note": 1e400, "adUnits": {"banner": "b-1"}})"},
      {"a number out of range in an entry",
       R"({"adFrequency": {"interstitialGapSeconds": -1e999}})"},
      {"broken syntax", R"({"links": )"},
      {"a folder", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh directory per case, so no file or folder is left over from the one before.
    dl::test::ScratchDir dir("services");
    const fs::path file = dir / "services.json";
    if (c.text)
      dir.write("services.json", c.text);
    else
      fs::create_directory(file);
    std::vector<std::string> problems;
    ServiceConfig config = parseServiceConfig(file, problems);
    // Fatal, because the next line reads the first entry.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(file.string()), std::string::npos) << problems[0];
    EXPECT_EQ(config.adUnits.banner, ServiceConfig{}.adUnits.banner);
    // The built-in gap, written out as a number.
    EXPECT_EQ(config.adFrequency.interstitialGapSeconds, 90);
  }
}

TEST(ServiceConfigFile, EachBadEntryIsReportedAndEveryGoodOneKept) {
  dl::test::ScratchDir dir("services");
  // In a raw string the \n stays two characters, so it is the JSON parser that turns it into a
  // real newline inside the value.
  const fs::path file = dir.write("services.json", R"json({
    "links": {"privacyPolicy": "javascript:alert(1)", "storePage": "https://shop.example.org/"},
    "adUnits": {"banner": "ca-app-pub-1/2", "interstitial": "inter\nads: load Rewarded forged",
                "rewarded": "has blank", "appOpen": "ca-app-pub-1/9"},
    "adFrequency": {"interstitialGapSeconds": 30, "afterAppOpenSeconds": "soon"},
    "requiredRewardedInter": true,
    "extra": 1 })json");
  std::vector<std::string> problems;
  ServiceConfig c = parseServiceConfig(file, problems);
  const ServiceConfig builtIn;
  EXPECT_EQ(c.links.storePage, "https://shop.example.org/");
  EXPECT_EQ(c.links.privacyPolicy, builtIn.links.privacyPolicy);
  EXPECT_EQ(c.adUnits.banner, "ca-app-pub-1/2");
  EXPECT_EQ(c.adUnits.appOpen, "ca-app-pub-1/9");
  EXPECT_EQ(c.adUnits.interstitial, builtIn.adUnits.interstitial) << "a newline would forge logs";
  EXPECT_EQ(c.adUnits.rewarded, builtIn.adUnits.rewarded);
  EXPECT_EQ(c.adFrequency.interstitialGapSeconds, 30);
  EXPECT_EQ(c.adFrequency.afterAppOpenSeconds, builtIn.adFrequency.afterAppOpenSeconds);
  // The good entries count wherever they stand, also after bad ones: this key follows the rejected
  // "soon" in the file.
  EXPECT_TRUE(c.requiredRewardedInter);
  // Problems come sorted by key, not in file order: the privacy link stands first in the file and
  // is reported last. The unknown key "/extra" is a problem too, though it has no setting to fall
  // back to.
  const char* reported[] = {"/adFrequency/afterAppOpenSeconds", "/adUnits/interstitial",
                            "/adUnits/rewarded", "/extra", "/links/privacyPolicy"};  // key order
  // Fatal, since the loop uses one index for both lists.
  ASSERT_EQ(problems.size(), std::size(reported));
  for (size_t i = 0; i < problems.size(); ++i) {
    EXPECT_NE(problems[i].find(reported[i]), std::string::npos) << problems[i];
    // The rejected interstitial id holds a newline, so a report that quoted it raw would break
    // into two lines.
    EXPECT_EQ(problems[i].find('\n'), std::string::npos) << "one line each";
  }
}

TEST(ServiceConfigFile, TheShippedFileIsSound) {
  std::vector<std::string> problems;
  parseServiceConfig(defaultServiceConfigFile(), problems);
  // The message is evaluated only on failure, when the list has at least one entry, so front() is
  // never called on an empty one.
  EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
}  // namespace game
