/*
 * Checks the singleton bases whose Instance reports the component created last and never makes
 * one. A component starts to count when it is added to an active object, or once its inactive
 * object is activated. The holder belongs to the world, so a nested world starts empty, and the
 * continuous form also keeps its object through scene loads.
 */
#include "foundation/singletons/singleton_component_base.h"

#include <gtest/gtest.h>
#include "platform/core/type_builder.h"

namespace singletons_test {

class ScenarioController : public tulvane::SingletonComponentBase<ScenarioController> {
  PLAT_COMPONENT(ScenarioController, tulvane::SingletonComponentBase<ScenarioController>)
};

class SaveSystem : public tulvane::ContinuousSingletonComponentBase<SaveSystem> {
  PLAT_COMPONENT(SaveSystem, tulvane::ContinuousSingletonComponentBase<SaveSystem>)
};

namespace {
using plat::World;

TEST(SingletonComponentBase, FollowsTheInstanceCreatedLast) {
  World w;
  EXPECT_EQ(ScenarioController::Instance(), nullptr) << "none before any was created";
  auto* a = w.CreateObject("A")->AddComponent<ScenarioController>();
  EXPECT_EQ(ScenarioController::Instance(), a);
  auto* b = w.CreateObject("B")->AddComponent<ScenarioController>();
  EXPECT_EQ(ScenarioController::Instance(), b);
  w.Destroy(&b->Obj());
  // The first controller is still alive, but the holder does not fall back to it.
  EXPECT_EQ(ScenarioController::Instance(), nullptr) << "a destroyed instance reads as none";
  EXPECT_FALSE(a->Obj().SurvivesSceneLoad());
}

TEST(SingletonComponentBase, AnInstanceOnAnInactiveObjectCountsOnceActivated) {
  World w;
  plat::Object* o = w.CreateObject("Later");
  o->SetActive(false);
  auto* c = o->AddComponent<ScenarioController>();
  EXPECT_EQ(ScenarioController::Instance(), nullptr);
  o->SetActive(true);
  EXPECT_EQ(ScenarioController::Instance(), c);
}

TEST(ContinuousSingletonComponentBase, KeepsItsObjectThroughSceneLoads) {
  World w;
  plat::Scene* level = w.CreateScene("Level1");
  w.SetActiveScene(level);
  // Placed in the active level, the object would be lost in the unload below had the component not
  // moved it.
  auto* save = w.CreateObject("Save")->AddComponent<SaveSystem>();
  w.UnloadScene(level);
  EXPECT_TRUE(plat::IsAlive(save));
  EXPECT_EQ(SaveSystem::Instance(), save);
  EXPECT_EQ(save->Obj().GetScene(), w.SurvivorScene());
}

TEST(SingletonComponentBase, EachWorldHasItsOwnHolder) {
  World a;
  auto* inA = a.CreateObject("A")->AddComponent<ScenarioController>();
  {
    World b;
    EXPECT_EQ(ScenarioController::Instance(), nullptr);
  }
  // The inner world has ended, and the outer one still has its own instance.
  EXPECT_EQ(ScenarioController::Instance(), inA);
}

}  // namespace
}  // namespace singletons_test
