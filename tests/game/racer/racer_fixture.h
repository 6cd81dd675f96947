#pragma once
// Small fixture courses for racer tests: road pieces on the road layer,
// gaps between them, racers made from the game's own templates, and a frame
// step that feeds input first, as the application does.

#include <gtest/gtest.h>

#include "game/curl/curl_mesh_generator.h"
#include "game/opponents/player_movement_artificial_input.h"
#include "game/racer/environment.h"
#include "game/racer/layers.h"
#include "game/racer/player_character_animation_controller.h"
#include "game/racer/player_controller.h"
#include "game/racer/player_movement_controller.h"
#include "game/racer/success_fail.h"
#include "game/scraping/circle_scrappers.h"
#include "game/trail/box_collider_path.h"
#include "game/trail/trail_renderer_controller.h"
#include "platform/input/input.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/primitives.h"
#include "platform/scene/loader.h"
#include "platform/screen/screen.h"
#include "shuffle_env.h"

namespace racer_test {
using namespace plat;
using namespace tulvane::brindle;

class RacerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    game_test::ShuffleFromEnvironment(w);
    RegisterBuiltinMeshes();
    Screen::SetSize(1000, 1000);
    Object* env = w.CreateObject("Environment");
    auto* e = env->AddComponent<Environment>();
    e->destructibleTerrainMaterial = AssetDatabase::Load<Material>("materials/surface.json");
    e->rollMaterial = AssetDatabase::Load<Material>("materials/roll.json");
  }

  // Solid road from z0 to z1, its top at y = 0.
  Object* Road(float z0, float z1, float width = 6) {
    Object* r = w.CreateObject("Road");
    r->SetLayer(Layers::Road);
    r->Tf().SetPosition({0, -0.5f, (z0 + z1) * 0.5f});
    r->AddComponent<BoxCollider>()->SetSize({width, 1, z1 - z0});
    return r;
  }

  // These courses have no navigation mesh: an opponent's driver and agent
  // are switched off, so it walks straight ahead like any racer.
  Object* Racer(const char* tmpl = "templates/racer.json", Vec3 at = {0, 0, 0}) {
    Object* r = Instantiate(AssetDatabase::Load<Template>(tmpl), at, Identity());
    if (auto* d = r->GetComponent<PlayerMovementArtificialInput>()) d->SetEnabled(false);
    if (auto* a = r->GetComponent<NavMeshAgent>()) a->SetEnabled(false);
    return r;
  }

  void Frame() {
    Input::BeginFrame(1.0f / 60);
    w.Tick(1.0 / 60);
  }
  void Run(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) Frame();
  }
  // Runs until `done` or `seconds` pass; false on time out.
  template <class F>
  bool RunUntil(F done, double seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  // Winds the racer's curl to about `degrees` at once, as scraping would.
  static void FillCurl(Object* r, float degrees) {
    CurlMeshGenerator& c = Curl(r);
    c.SetTheta(degrees);
    c.Increase();
    c.Update();  // the first ring
    c.Update();  // the rest, up to the angle
    c.SetIsRunning(false);
  }

  static PlayerController& Pc(Object* r) { return *r->GetComponent<PlayerController>(); }
  static SuccessFail& Sf(Object* r) { return *r->GetComponent<SuccessFail>(); }
  static CurlMeshGenerator& Curl(Object* r) { return *Pc(r).curlMeshGenerator; }
  static BoxColliderPath& Boxes(Object* r) { return *r->GetComponentInChildren<BoxColliderPath>(true); }
  static TrailRendererController& Trail(Object* r) { return *r->GetComponentInChildren<TrailRendererController>(true); }

  void TearDown() override { EXPECT_EQ(w.ErrorCount(), errorsExpected) << "an error was swallowed in a callback"; }

  int errorsExpected = 0;
  World w;
};

}  // namespace racer_test
