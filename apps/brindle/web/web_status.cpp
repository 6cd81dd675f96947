/*
 * Builds a snapshot of the running game as JSON text. WebStatusJson combines the frame figures and
 * the waiting button, both passed in by the caller, with what it finds in the world at that
 * moment. Level and Panel each look up the level manager and give null when a link in their chain
 * is missing, so a status can be asked for in a scene without levels or a racer.
 */
#include "web_status.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "foundation/tutorial/kel_tutorial_controller.h"
#include "framework/level/pav_level_info_manager.h"
#include "framework/level/pav_level_manager.h"
#include "game/curl/curl_mesh_generator.h"
#include "game/outcome/ui_management.h"
#include "game/racer/player_controller.h"
#include "game/racer/roll_throw_guidance_area.h"
#include "platform/app/summary.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"
#include "platform/screen/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"

namespace brindle_app {
namespace {

using plat::Json;
using tulvane::hypercasual::PavLevelManager;

// Only looks: the services are found, never made (their Instance() would
// make a missing one).
Json Level(plat::World& world) {
  auto* levels = world.FindObjectOfType<PavLevelManager>(true);
  auto* infos = levels ? levels->levelInfoManager.Get() : nullptr;
  const auto* info = infos ? infos->LevelInfo() : nullptr;
  if (!info) return nullptr;
  // The index counts from zero and the player's number from one, so index 0 is shown as level 1.
  return {{"number", info->FakeLevelIndex + 1},
          {"index", info->CurrentLevelIndex},
          {"unlocked", levels->UnlockedMaxLevel()}};
}

Json Panel(plat::World& world) {
  auto* levels = world.FindObjectOfType<PavLevelManager>(true);
  plat::Object* panel = levels ? levels->levelEndCanvas.Get() : nullptr;
  if (!panel || !panel->ActiveInHierarchy()) return nullptr;
  plat::Button* next = levels->nextButton.Get();
  // The panel itself doesn't say how the level ended; a visible next button is what marks a win.
  return next && next->Obj().ActiveInHierarchy() ? "won" : "failed";
}

}  // namespace

std::string WebStatusJson(plat::World& world, const WebFrameFacts& frame,
                          const plat::Component* waitingButton) {
  Json s = Json::object();
  plat::Scene* scene = world.ActiveScene();
  s["scene"] = scene ? Json(scene->Name()) : Json(nullptr);
  s["frames"] = frame.frames;
  s["frameMs"] = frame.frameMs;
  s["renderMs"] = frame.renderMs;
  s["drawCalls"] = frame.drawCalls;
  s["width"] = frame.width;
  s["height"] = frame.height;
  s["errors"] = world.ErrorCount();
  s["pointerEvents"] = {{"touch", frame.touchEvents}, {"mouse", frame.mouseEvents}};

  // Set before the lookup so that both keys are present even without a racer or a curl.
  s["player"] = nullptr;
  s["curlRings"] = 0;
  if (plat::Object* racer = world.FindWithTag("Player")) {
    plat::Vec3 p = racer->Tf().Position();
    s["player"] = {p.x, p.y, p.z};
    if (auto* pc = racer->GetComponent<tulvane::brindle::PlayerController>())
      if (auto* curl = pc->curlMeshGenerator.Get()) s["curlRings"] = curl->Geometry().RingCount();
  }
  auto* ui = world.FindObjectOfType<tulvane::brindle::UIManagement>(true);
  // Without a UIManagement in the world this is false, not null.
  s["started"] = ui && ui->IsStarted();
  bool lesson = false;
  for (auto* t : world.FindObjectsOfType<tulvane::tutorial::KelTutorialController>())
    lesson = lesson || t->Obj().ActiveInHierarchy();
  s["lesson"] = lesson;
  // The throw lesson holds the race (time stopped) until a lift.
  bool throwLesson = false;
  for (auto* g : world.FindObjectsOfType<tulvane::brindle::RollThrowGuidanceArea>())
    throwLesson = throwLesson || g->isGuidanceUIOpen;
  s["throwLesson"] = throwLesson;
  s["level"] = Level(world);
  s["panel"] = Panel(world);

  s["button"] = nullptr;
  if (waitingButton)
    if (auto* rect = waitingButton->GetComponent<plat::RectTransform>()) {
      // The rectangle's y runs upward from the bottom, so it is flipped for the page. On a 400 by
      // 800 screen, a centre at (200, 200) becomes 0.5 and 0.75. The minimum of 1 avoids dividing
      // by a zero size.
      plat::Vec2 c = rect->GetScreenRect().Center();
      float w = static_cast<float>(std::max(1, plat::Screen::Width()));
      float h = static_cast<float>(std::max(1, plat::Screen::Height()));
      s["button"] = {c.x / w, 1.0f - c.y / h};
    }
  // The summary line is JSON text already; parsing it nests it as an object instead of a quoted
  // string.
  s["summary"] = Json::parse(plat::Summary::Line());
  return s.dump();
}

}  // namespace brindle_app
