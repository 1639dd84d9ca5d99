/*
 * Checks which links may open, how the offline switch reaches game code, and when analytics events
 * are written. Settings go in through the services extension and are read back through
 * Application, which is the path game code uses, while analytics is tested alone against a
 * temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>

#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "platform/services/PlatformServices.h"
#include "platform/prefs/TempFolder.h"

namespace dv::test {
namespace {

TEST(PlatformServicesTest, OnlyWebAndStoreLinksOpen) {
  struct Case {
    const char* url;
    bool openable;
  };
  const Case cases[] = {
      {"https://example.org/privacy", true}, {"http://example.org", true},   {"market://details?id=x", true},
      {"mailto:help@example.org", true},    {"file:///etc/passwd", false}, {"javascript:alert(1)", false},
      {"https://", false},                  {"; rm -rf ~", false},         {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(LinkOpener::IsOpenable(c.url), c.openable) << c.url;

  TestEngine t;
  LogCapture log;
  auto& services = t.engine.Extension<PlatformServices>();
  services.Configure(::testing::TempDir(), false, true);
  EXPECT_TRUE(Application::OpenURL("https://example.org/store"));
  EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
  // The cast is unchecked, so Configure must have run first and links() must really be a
  // RecordingLinkOpener. The refused link is missing from its list.
  auto& opened = static_cast<RecordingLinkOpener&>(services.links()).opened();
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/store"}));
}

TEST(PlatformServicesTest, ReachabilityFollowsTheOfflineSwitch) {
  TestEngine t;
  auto& services = t.engine.Extension<PlatformServices>();
  EXPECT_NE(Application::internetReachability(), NetworkReachability::NotReachable);
  services.Configure(::testing::TempDir(), true, true);
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
  EXPECT_STREQ(Application::version(), DROVANEL_VERSION);
}

TEST(PlatformServicesTest, AnalyticsWritesEventsWhileCollectionIsEnabled) {
  test::TempFolder folder;
  const std::string& dir = folder.path;
  Analytics analytics(dir);
  analytics.SetCollectionEnabled(false);
  analytics.LogEvent("while_off");
  // The callback may run on another thread, so the promise makes the test wait for it. Collection
  // is switched on before the value is set, so the next event is sure to find it enabled.
  std::promise<bool> checked;
  analytics.CheckAndFixDependenciesAsync([&](bool ok) {
    analytics.SetCollectionEnabled(ok);
    checked.set_value(ok);
  });
  ASSERT_TRUE(checked.get_future().get());
  analytics.LogEvent("App_First_Install");
  std::ifstream in(analytics.file());
  std::vector<std::string> events;
  // The file holds one JSON object per line. The event logged while collection was off is dropped,
  // not saved up for later.
  for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line)["event"]);
  EXPECT_EQ(events, (std::vector<std::string>{"App_First_Install"}));
}

}  // namespace
}  // namespace dv::test
