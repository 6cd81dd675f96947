/*
 * Runs the analytics service inside a small world and judges it by the JSON lines it leaves in the
 * events file of a test's own folder. A service placed with AddService initializes when the first
 * frame starts it, unless that is switched off; one made by Instance is initialized at once.
 * Events sent before that wait in the SDK and are written, in order, once it is initialized. The
 * tests cover the mapping of enums to SDK codes, the user id, these ways of starting, and damaged
 * files or refused endpoints.
 */
#include "foundation/analytics/kel_analytics_service.h"

#include <gtest/gtest.h>

#include <regex>

#include "analytics_fixture.h"
#include "platform/core/log_capture.h"

namespace {
using namespace analytics_test;

// Each test body starts with a service that one frame has already initialized, so its events reach
// the file without waiting.
class AnalyticsServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    service = AddService(w, data.Path());
    w.Tick(kFrame);  // starts, and so initializes
  }
  // Adds a check to each test of this fixture: the world must have counted no errors.
  void TearDown() override { EXPECT_EQ(w.ErrorCount(), 0); }
  std::vector<json> Lines() const { return ReadJsonLines(data.Events()); }

  // Declared before the world and so destroyed after it; the folder object outlives the service
  // that writes there.
  DataFolder data;
  plat::World w;
  KelAnalyticsService* service = nullptr;
};

TEST_F(AnalyticsServiceTest, LevelNumbersBecomeProgressionEventsWithTheSdkStatus) {
  ASSERT_TRUE(service->IsInitialized());
  service->LevelSuccess(0);
  service->LevelFail(3);
  service->LevelStart(12);
  service->NewProgressionEvent(KelAnalyticsProgressionStatus::Undefined, "Bonus", 7);
  // 9 lies outside the enum; it has to arrive as 0, not be passed through as 9.
  service->NewProgressionEvent(static_cast<KelAnalyticsProgressionStatus>(9), "Odd");
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 5u);
  for (const json& e : lines) EXPECT_EQ(e.at("kind"), "progression");
  EXPECT_EQ(lines[0].at("progression"), "Level-0");  // no 1 added
  EXPECT_EQ(lines[0].at("status"), 2);               // complete
  EXPECT_EQ(lines[1].at("progression"), "Level-3");
  EXPECT_EQ(lines[1].at("status"), 3);  // fail
  EXPECT_EQ(lines[2].at("progression"), "Level-12");
  EXPECT_EQ(lines[2].at("status"), 1);  // start
  EXPECT_EQ(lines[3].at("status"), 0);
  EXPECT_EQ(lines[3].at("score"), 7);
  // A score that was not given leaves no key at all, so a reader can tell it from a score of 0.
  EXPECT_FALSE(lines[0].contains("score"));
  EXPECT_EQ(lines[4].at("status"), 0) << "an unknown status is the SDK's undefined";
}

// One ad event and the codes expected for it. The name does double duty: it is sent as the
// placement text and labels the failures.
struct AdCase {
  const char* name;
  KelAdAction action;
  KelAdType type;
  // Empty means that no reason is passed, which differs from passing KelAdError::Undefined: the
  // first leaves the field out, the second writes 0.
  std::optional<KelAdError> reason;
  int sdkAction, sdkType;  // the SDK's codes
  std::optional<int> sdkReason;
};

// Every value of the library's ad enums, and numbers outside them, as the
// SDK receives them.
const AdCase kAdCases[] = {
    {"UndefinedUndefined", KelAdAction::Undefined, KelAdType::Undefined, {}, 0, 0, {}},
    {"LoadedVideo", KelAdAction::Loaded, KelAdType::Video, {}, 6, 1, {}},
    {"ShowRewarded", KelAdAction::Show, KelAdType::RewardedVideo, {}, 2, 2, {}},
    {"ErrorInterstitial", KelAdAction::Error, KelAdType::Interstitial, KelAdError::NoFill, 3, 4, 3},
    {"ShowBanner", KelAdAction::Show, KelAdType::Banner, {}, 2, 6, {}},
    {"OutOfRange", static_cast<KelAdAction>(7), static_cast<KelAdType>(-1),
     static_cast<KelAdError>(7), 0, 0, 0},
    {"ReasonUndefined", KelAdAction::Error, KelAdType::Video, KelAdError::Undefined, 3, 1, 0},
    {"ReasonUnknown", KelAdAction::Error, KelAdType::Video, KelAdError::Unknown, 3, 1, 1},
    {"ReasonOffline", KelAdAction::Error, KelAdType::Video, KelAdError::Offline, 3, 1, 2},
    {"ReasonInternal", KelAdAction::Error, KelAdType::Video, KelAdError::InternalError, 3, 1, 4},
    {"ReasonInvalid", KelAdAction::Error, KelAdType::Video, KelAdError::InvalidRequest, 3, 1, 5},
    {"ReasonPrecache", KelAdAction::Error, KelAdType::Video, KelAdError::UnableToPrecache, 3, 1, 6},
};

// All the events are sent first and read back once, so line i belongs to case i only because the
// file keeps the order of the calls.
TEST_F(AnalyticsServiceTest, AdEventsCarryTheSdkCodesAndTheTextsUnchanged) {
  for (const AdCase& c : kAdCases) {
    // The reason is a separate last argument, so a case without one must use the shorter call to
    // leave the field out.
    if (c.reason)
      service->NewAdEvent(c.action, c.type, "Provider \"A\"", c.name, *c.reason);
    else
      service->NewAdEvent(c.action, c.type, "Provider \"A\"", c.name);
  }
  auto lines = Lines();
  // Fatal on a mismatch, since the loop below uses the line's index to look up its case.
  ASSERT_EQ(lines.size(), std::size(kAdCases));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const AdCase& c = kAdCases[i];
    const json& e = lines[i];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(e.at("kind"), "ad");
    // Values outside the enums become 0: the OutOfRange case sends action 7 and type -1 and
    // expects 0 for both.
    EXPECT_EQ(e.at("adAction"), c.sdkAction);
    EXPECT_EQ(e.at("adType"), c.sdkType);
    // The quotes in the text show that it is escaped on writing and comes back unchanged.
    EXPECT_EQ(e.at("adProvider"), "Provider \"A\"");
    EXPECT_EQ(e.at("adPlacement"), c.name);
    if (c.sdkReason)
      EXPECT_EQ(e.at("noAdReason"), *c.sdkReason);
    else
      EXPECT_FALSE(e.contains("noAdReason"));
  }
}

TEST_F(AnalyticsServiceTest, DesignEventsKeepTheNameAndTheValueWhenGiven) {
  service->NewDesignEvent("tutorial:done");
  service->NewDesignEvent("curl:length", 2.5f);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].at("kind"), "design");
  EXPECT_EQ(lines[0].at("eventName"), "tutorial:done");
  EXPECT_FALSE(lines[0].contains("eventValue"));
  EXPECT_EQ(lines[1].at("eventName"), "curl:length");
  // 2.5 is exact in both float and double, so widening the value cannot upset the comparison.
  EXPECT_DOUBLE_EQ(lines[1].at("eventValue").get<double>(), 2.5);
}

TEST_F(AnalyticsServiceTest, EveryLineHasAUniqueIdAndAUtcTime) {
  // The calls follow each other so closely that several may share a millisecond; the ids must
  // differ all the same.
  for (int i = 0; i < 20; ++i) service->LevelFail(i);
  auto lines = Lines();
  auto ids = Ids(lines);
  // std::unique compares only neighbours, so equal ids have to be brought together first; it
  // returns the end when nothing was repeated.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());
  const std::regex hex("[0-9a-f]{32}");
  // regex_match has to cover the whole text, so a time such as 2026-03-09T17:05:04.123Z passes,
  // and one without milliseconds or the final Z does not.
  const std::regex utc(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
  for (const json& e : lines) {
    EXPECT_TRUE(std::regex_match(e.at("id").get<std::string>(), hex)) << e;
    EXPECT_TRUE(std::regex_match(e.at("time").get<std::string>(), utc)) << e;
  }
}

TEST_F(AnalyticsServiceTest, TheUserIdTravelsWithLaterEventsAndAnEmptyOneLeavesItAsItWas) {
  service->LevelStart(1);
  // The fixture has already initialized the service, so the later Initialize calls matter here
  // only for the user id.
  service->Initialize(std::optional<std::string>(""));
  EXPECT_FALSE(service->UserId().has_value());
  service->Initialize(std::optional<std::string>("racer-7"));
  EXPECT_EQ(service->UserId(), "racer-7");
  service->LevelStart(2);
  service->Initialize(std::optional<std::string>(""));
  EXPECT_EQ(service->UserId(), "racer-7");
  // Clearing the id takes nullopt through SetUserId; the Initialize call with an empty text just
  // above left racer-7 in place.
  service->SetUserId(std::nullopt);
  service->LevelStart(3);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_FALSE(lines[0].contains("userId"));
  EXPECT_EQ(lines[1].at("userId"), "racer-7");
  EXPECT_FALSE(lines[2].contains("userId"));
}

TEST(AnalyticsServiceInit, MadeOnFirstUseItInitializesOnceThoughItsOwnStartAsksAgain) {
  DataFolder first, second;
  plat::World w;
  // A reference into the world's own options, so the change of folder further down is seen by
  // whatever reads the options after it.
  KelAnalyticsOptions& o = w.Local<KelAnalyticsOptions>();
  o.folder = first.Path().string();
  o.settings = FastSettings();
  // Instance initializes the service it makes, so the folder and settings had to be in place
  // before this call.
  KelAnalyticsService* s = KelAnalyticsService::Instance();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->IsInitialized()) << "the producer initializes what it makes";
  EXPECT_EQ(s->Obj().Name(), "KelAnalyticsService");
  EXPECT_EQ(s->Obj().GetScene(), w.SurvivorScene()) << "kept through scene loads";
  EXPECT_EQ(KelAnalyticsService::Instance(), s);
  // Were the call from its start (before the first frame) to set the SDK up
  // again, events would go to the folder the world names now.
  o.folder = second.Path().string();
  w.Tick(kFrame);
  s->LevelSuccess(4);
  // The single event lies in the first folder and the second has no events file, so the frame's
  // start did not initialize again.
  EXPECT_EQ(ReadJsonLines(first.Events()).size(), 1u);
  EXPECT_FALSE(fs::exists(second.Events()));
  EXPECT_EQ(w.ErrorCount(), 0);
}

TEST(AnalyticsServiceInit, PlacedInASceneItIsFoundAndInitializesFromItsStart) {
  DataFolder data;
  plat::World w;
  // Only placed, not yet started: no frame has run, so the Instance call finds it uninitialized.
  KelAnalyticsService* placed = AddService(w, data.Path());
  KelAnalyticsService* s = KelAnalyticsService::Instance();
  EXPECT_EQ(s, placed);
  EXPECT_FALSE(s->IsInitialized()) << "the producer leaves a found service as it is";
  s->LevelFail(2);  // before its start: waits, not lost
  w.Tick(kFrame);
  EXPECT_TRUE(s->IsInitialized());
  auto lines = ReadJsonLines(data.Events());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].at("progression"), "Level-2");
  EXPECT_EQ(w.ErrorCount(), 0);
}

TEST(AnalyticsServiceInit, EventsBeforeInitializationWaitAndFollowInOrder) {
  DataFolder data;
  plat::World w;
  KelAnalyticsService* s = AddService(w, data.Path());
  // Has to come before the first frame, whose start would otherwise initialize the service.
  s->SetIsAutoInitialized(false);  // the owner initializes it
  w.Tick(kFrame);
  EXPECT_FALSE(s->IsInitialized());
  s->LevelFail(1);
  s->NewDesignEvent("early");
  // Several more frames show that time alone neither initializes the service nor drops the two
  // waiting events.
  for (int i = 0; i < 5; ++i) w.Tick(kFrame);
  EXPECT_FALSE(fs::exists(data.Events())) << "nothing is written before initialization";
  EXPECT_EQ(s->Sdk().WaitingForInitialize(), 2u);
  s->Initialize(std::optional<std::string>("later"));
  EXPECT_TRUE(s->IsInitialized());
  s->LevelSuccess(1);
  auto lines = ReadJsonLines(data.Events());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].at("progression"), "Level-1");
  EXPECT_EQ(lines[0].at("status"), 3);
  EXPECT_EQ(lines[1].at("eventName"), "early");
  EXPECT_EQ(lines[2].at("status"), 2);
  EXPECT_EQ(lines[2].at("userId"), "later");
  // Handing the waiting events over empties the waiting list, so they cannot be written a second
  // time.
  EXPECT_EQ(s->Sdk().WaitingForInitialize(), 0u);
}

// Unlike the event queue, the events file is not salvaged line by line: the good first line goes
// aside with the bad second one, and the new file holds only what is sent afterwards.
TEST(AnalyticsServiceFiles, ACorruptEventsFileIsSetAsideAndNewEventsStillFlow) {
  DataFolder data;
  const std::string old = "{\"id\":\"aa\",\"kind\":\"design\"}\nthis is not an event\n";
  WriteText(data.Events(), old);
  plat::World w;
  // Created before the frame, because the file is checked during initialization and the error is
  // logged then.
  plat::LogCapture log;
  KelAnalyticsService* s = AddService(w, data.Path());
  w.Tick(kFrame);
  auto aside = FilesStartingWith(data.Path(), "events.jsonl.corrupt-");
  ASSERT_EQ(aside.size(), 1u);
  auto errors = log.Messages(plat::LogLevel::kError);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("is corrupt (line 2); set aside as '" + aside[0].string() + "'"),
            std::string::npos)
      << errors[0];
  EXPECT_EQ(ReadText(aside[0]), old) << "kept as it was";
  EXPECT_EQ(s->Sdk().EventLog().SetAsidePath(), aside[0].string());
  s->LevelSuccess(2);
  auto lines = ReadJsonLines(data.Events());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].at("progression"), "Level-2");
}

TEST(AnalyticsServiceFiles, AGoodEventsFileIsAppendedTo) {
  DataFolder data;
  {
    // This world ends with the inner scope, so the second service opens a file that the first has
    // finished with.
    plat::World w;
    AddService(w, data.Path());
    w.Tick(kFrame);
    KelAnalyticsService* s = w.FindObjectOfType<KelAnalyticsService>();
    s->LevelSuccess(1);
  }
  plat::World w;
  KelAnalyticsService* s = AddService(w, data.Path());
  w.Tick(kFrame);
  s->LevelSuccess(2);
  auto lines = ReadJsonLines(data.Events());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].at("progression"), "Level-2");
  // No file set aside means that the second start accepted what the first one wrote.
  EXPECT_TRUE(FilesStartingWith(data.Path(), "events.jsonl.corrupt-").empty());
}

TEST(AnalyticsServiceFiles, AnEndpointThatIsNotHttpIsRefusedAndEventsAreStillWritten) {
  DataFolder data;
  plat::World w;
  plat::LogCapture log;
  KelAnalyticsService* s = AddService(w, data.Path(), "ftp://127.0.0.1/collect");
  w.Tick(kFrame);
  auto errors = log.Messages(plat::LogLevel::kError);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("endpoint refused: 'ftp://127.0.0.1/collect' has the scheme 'ftp'; "
                           "only http or https addresses are allowed"),
            std::string::npos)
      << errors[0];
  EXPECT_FALSE(s->Sdk().IsSending());
  s->LevelFail(0);
  // One more frame gives sending a chance to create a queue file before its absence is checked.
  w.Tick(kFrame);
  EXPECT_EQ(ReadJsonLines(data.Events()).size(), 1u);
  EXPECT_FALSE(fs::exists(data.Queue()));
  // The check can be called without a service or a world, and it answers with the text of the
  // refusal.
  EXPECT_NE(CheckAnalyticsEndpoint("file:///tmp/x").find("only http or https"), std::string::npos);
}

}  // namespace
