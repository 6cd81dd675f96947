/*
 * Checks the logging singleton: what its first read finds or makes, which messages it writes, and
 * how it behaves after its object or its world is gone. The messages are compared word for word,
 * so a change of wording in the class has to be made in the constants here too. The first read is
 * driven by a table of cases, the later stages of life by separate tests.
 */
#include "foundation/singletons/singleton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log_capture.h"
#include "platform/core/type_builder.h"

namespace singletons_test {

class Jukebox : public tulvane::Singleton<Jukebox> {
  PLAT_COMPONENT(Jukebox, tulvane::Singleton<Jukebox>)
};

namespace {
using plat::LogCapture;
using plat::LogLevel;
using plat::World;

// The class name appears with its namespace, both in the message and in the name of the made
// object.
const std::string kCreated =
    "[Singleton] An instance of singletons_test::Jukebox is needed in the scene, so "
    "'(singleton) singletons_test::Jukebox' was created to survive scene loads.";
const std::string kDuplicates =
    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
    "Reopening the scene might fix it.";
const std::string kAfterQuit =
    "[Singleton] Instance 'singletons_test::Jukebox' already destroyed on application quit. "
    "Won't create again - returning null.";

Jukebox* PlaceJukebox(World& w, std::string name) {
  return w.CreateObject(std::move(name))->AddComponent<Jukebox>();
}

// One row of the first-read table: how many objects are placed and which messages the read has to
// write.
struct FirstReadCase {
  const char* name;
  int placed;  // objects in the scene before the first read
  std::vector<std::string> infos;
  std::vector<std::string> errors;
  // GoogleTest finds this by argument type and prints the case name in a failure, not the raw
  // bytes of the struct.
  friend void PrintTo(const FirstReadCase& c, std::ostream* os) { *os << c.name; }
};

class SingletonFirstRead : public testing::TestWithParam<FirstReadCase> {};

TEST_P(SingletonFirstRead, LogsWhatItDidOnceAndUsesTheFirstObject) {
  const FirstReadCase& c = GetParam();
  World w;
  std::vector<Jukebox*> placed;
  // The objects are placed before capturing starts, so the log holds what the first read wrote and
  // nothing from the set-up.
  for (int i = 0; i < c.placed; ++i)
    placed.push_back(PlaceJukebox(w, "Jukebox " + std::to_string(i)));
  LogCapture log;

  Jukebox* got = Jukebox::Instance();
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(log.Messages(LogLevel::kInfo), c.infos);
  EXPECT_EQ(log.Messages(LogLevel::kError), c.errors);
  EXPECT_TRUE(log.Messages(LogLevel::kWarning).empty());
  // The count is at least one because an instance is made when none was placed: 0 gives 1, 1 stays
  // 1 and 2 stays 2.
  EXPECT_EQ(w.FindObjectsOfType<Jukebox>().size(), static_cast<std::size_t>(std::max(c.placed, 1)))
      << "made an object although one existed, or destroyed a duplicate";
  if (c.placed == 0) {
    EXPECT_EQ(got->Obj().Name(), "(singleton) singletons_test::Jukebox");
    EXPECT_TRUE(got->Obj().SurvivesSceneLoad());
    EXPECT_EQ(got->Obj().GetScene(), w.SurvivorScene());
  } else {
    // With duplicates present the error is logged, yet the object placed first is still given.
    EXPECT_EQ(got, placed.front());
    EXPECT_FALSE(got->Obj().SurvivesSceneLoad());
  }

  // The messages of the first read are dropped, so anything found below comes from the second.
  log.Clear();
  EXPECT_EQ(Jukebox::Instance(), got);
  EXPECT_TRUE(log.Entries().empty()) << "a resolved instance is given silently";
  EXPECT_EQ(w.ErrorCount(), 0);
}

// No object logs the creation, one logs which object is used, and two log the duplicate error
// without an info message.
INSTANTIATE_TEST_SUITE_P(
    Cases, SingletonFirstRead,
    testing::Values(FirstReadCase{"NoneInTheScene", 0, {kCreated}, {}},
                    FirstReadCase{"OneInTheScene",
                                  1,
                                  {"[Singleton] Using instance already created: Jukebox 0"},
                                  {}},
                    FirstReadCase{"TwoInTheScene", 2, {}, {kDuplicates}}),
    [](const testing::TestParamInfo<FirstReadCase>& i) { return std::string(i.param.name); });

TEST(Singleton, ResolvesAgainOnceItsObjectWasDestroyedWithItsScene) {
  World w;
  plat::Scene* level = w.CreateScene("Level1");
  w.SetActiveScene(level);
  Jukebox* inLevel = PlaceJukebox(w, "Level Jukebox");
  ASSERT_EQ(Jukebox::Instance(), inLevel);
  // The reference reads as empty once its object is destroyed, which the raw pointer could not
  // show.
  plat::Ref<Jukebox> old(inLevel);

  w.UnloadScene(level);
  ASSERT_FALSE(old);
  LogCapture log;
  Jukebox* again = Jukebox::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(plat::IsAlive(again));
  EXPECT_EQ(again->Obj().Name(), "(singleton) singletons_test::Jukebox");
  // Making a replacement logs the same message as making the first one.
  EXPECT_EQ(log.Messages(LogLevel::kInfo), std::vector<std::string>{kCreated});
  EXPECT_EQ(w.ErrorCount(), 0);
}

// Quitting one world leaves the next one free to resolve, as a second test
// in the same process would.
TEST(Singleton, AfterQuitGivesNoneWithAWarningOnEveryReadInThatWorldOnly) {
  {
    World first;
    // The instance has to exist before the quit, since a quit without one leaves the singleton
    // usable, as a later test shows.
    ASSERT_NE(Jukebox::Instance(), nullptr);
    first.Quit();
    LogCapture log;
    EXPECT_EQ(Jukebox::Instance(), nullptr);
    EXPECT_EQ(Jukebox::Instance(), nullptr);
    // Two reads give two warnings, so the message is not limited to the first read after the quit.
    EXPECT_EQ(log.Messages(LogLevel::kWarning), (std::vector<std::string>{kAfterQuit, kAfterQuit}));
    EXPECT_EQ(first.FindObjectsOfType<Jukebox>().size(), 1u) << "nothing is made after quit";
  }
  // This world is created after the first one ended and resolves as if there had been no quit.
  World second;
  LogCapture log;
  Jukebox* got = Jukebox::Instance();
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(log.Messages(LogLevel::kInfo), std::vector<std::string>{kCreated});
  EXPECT_TRUE(log.Messages(LogLevel::kWarning).empty());
  EXPECT_EQ(second.ErrorCount(), 0);
}

TEST(Singleton, QuitWithoutAnInstanceLeavesItUsable) {
  World w;
  w.Quit();
  EXPECT_NE(Jukebox::Instance(), nullptr) << "only a live instance marks the quit";
}

TEST(Singleton, NeedsAWorld) {
  // With no World alive there is nowhere to search or to make an object, and the read throws
  // instead of returning null.
  EXPECT_THROW(Jukebox::Instance(), plat::Error);
}

}  // namespace
}  // namespace singletons_test
