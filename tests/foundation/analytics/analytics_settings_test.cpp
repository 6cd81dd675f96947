/*
 * Checks how Resolve builds the analytics configuration from three layers: built-in defaults, the
 * JSON settings file in the asset folder, and the options held by the world, with later layers
 * winning. The fixture gives each test its own asset folder, and a test has to write the file
 * before it calls Resolve. The last test changes process environment variables to see which
 * default data folder follows from them.
 */
#include "foundation/analytics/analytics_settings.h"

#include <gtest/gtest.h>

#include "analytics_fixture.h"
#include "platform/core/log_capture.h"

namespace {
using namespace analytics_test;

// An asset folder of its own holding settings/analytics.json.
class AnalyticsSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder has to exist before WriteSettings can put a file in it.
    fs::create_directories(assets.Path() / "settings");
    plat::AssetDatabase::SetRoot(assets.Path().string());
  }
  void WriteSettings(const std::string& text) {
    WriteText(assets.Path() / "settings" / "analytics.json", text);
  }
  plat::World w;  // its assets come from the folder below
  DataFolder assets;
};

TEST_F(AnalyticsSettingsTest, TheSettingsFileGivesTheEndpointAndTheWorldsOptionsWin) {
  WriteSettings(R"({"asset":"KelAnalyticsSettings","fields":{
      "endpoint":"https://stats.example/collect","batchSize":9,"retryMaxSeconds":30}})");
  KelAnalyticsConfig c = KelAnalyticsConfig::Resolve(w);
  EXPECT_EQ(c.endpoint, "https://stats.example/collect");
  EXPECT_EQ(c.tunables.batchSize, 9);
  EXPECT_EQ(c.tunables.retryMaxSeconds, 30);
  EXPECT_EQ(c.tunables.queueCapacity, 1000) << "unset fields keep their defaults";
  EXPECT_EQ(c.folder, DefaultAnalyticsFolder());
  // Set after the first Resolve, so the second call shows that the options are read anew;
  // batchSize stays 9 because these options do not touch it.
  w.Local<KelAnalyticsOptions>().endpoint = "http://127.0.0.1:1/x";
  w.Local<KelAnalyticsOptions>().folder = "/tmp/elsewhere";
  c = KelAnalyticsConfig::Resolve(w);
  EXPECT_EQ(c.endpoint, "http://127.0.0.1:1/x");
  EXPECT_EQ(c.folder, "/tmp/elsewhere");
  EXPECT_EQ(c.tunables.batchSize, 9);
}

TEST_F(AnalyticsSettingsTest, ABrokenSettingsFileIsReportedAndTheDefaultsServe) {
  WriteSettings(R"({"asset":"KelAnalyticsSettings","fields":{"batchSize":"many"}})");
  // Has to exist before Resolve runs, or the error would be logged uncaught.
  plat::LogCapture log;
  KelAnalyticsConfig c = KelAnalyticsConfig::Resolve(w);
  EXPECT_EQ(c.endpoint, "");
  EXPECT_EQ(c.tunables.batchSize, 50);
  EXPECT_EQ(log.Messages(plat::LogLevel::kError).size(), 1u);
}

TEST(AnalyticsFolder, FollowsXdgDataHomeElseHome) {
  // getenv may return null, from which no std::string can be built, and setenv may change its
  // storage, so the old values are copied first.
  std::string xdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("XDG_DATA_HOME", "/data/x", 1);
  EXPECT_EQ(DefaultAnalyticsFolder(), "/data/x/brindle/analytics");
  ::setenv("XDG_DATA_HOME", "relative", 1);  // only absolute folders count
  ::setenv("HOME", "/home/r", 1);
  EXPECT_EQ(DefaultAnalyticsFolder(), "/home/r/.local/share/brindle/analytics");
  ::unsetenv("HOME");
  EXPECT_EQ(DefaultAnalyticsFolder(), "");
  // XDG_DATA_HOME still holds the test's value and must be unset or put back, while HOME is
  // already unset and needs restoring only if it had a value.
  if (xdg.empty())
    ::unsetenv("XDG_DATA_HOME");
  else
    ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  if (!home.empty()) ::setenv("HOME", home.c_str(), 1);
}

}  // namespace
