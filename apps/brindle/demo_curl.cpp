// Components of the curl demo scene (assets/scenes/curl_demo.json): a curl
// told to wind for a while and then unwind, and a walker that lays a trail
// while its detector sees ground under it.

#include "game/curl/curl_mesh_generator.h"
#include "game/racer/layer_detector.h"
#include "game/trail/trail_renderer_controller.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"

namespace brindle_app {
namespace {
using namespace plat;
using tulvane::brindle::CurlMeshGenerator;
using tulvane::brindle::LayerDetector;
using tulvane::brindle::TrailRendererController;

// Repeats one cycle: with the defaults it winds for 3 seconds, rests for 1, unwinds until the curl
// is empty and rests for 1 again.
class DemoCurlDriver : public Component {
  PLAT_COMPONENT(DemoCurlDriver, Component)
 public:
  Ref<CurlMeshGenerator> curl;
  float windSeconds = 3;
  float pauseSeconds = 1;
  static void Declare(TypeBuilder<DemoCurlDriver>& t) {
    t.Field("curl", &DemoCurlDriver::curl)
        .Field("windSeconds", &DemoCurlDriver::windSeconds)
        .Field("pauseSeconds", &DemoCurlDriver::pauseSeconds);
  }
  void Start() override { StartRoutine("Cycle", Cycle()); }

 private:
  Routine Cycle() {
    for (;;) {
      // The reference is tested again after each wait, since the curl may have gone while the
      // routine was suspended.
      if (curl) curl->Increase();
      co_await WaitForSeconds{windSeconds};
      if (curl) curl->SetIsRunning(false);
      co_await WaitForSeconds{pauseSeconds};
      if (curl) curl->Decrease();
      // Unwinding ends on the curl's own state, not on a timer. A curl that has gone also ends the
      // wait; without that test the condition would go through an empty reference.
      co_await WaitUntil{[this] { return !curl || curl->IsEmpty(); }};
      co_await WaitForSeconds{pauseSeconds};
    }
  }
};
PLAT_REGISTER(DemoCurlDriver);

// Moves forward steadily and switches its trail by what the detector reports.
class DemoTrailWalker : public Component {
  PLAT_COMPONENT(DemoTrailWalker, Component)
 public:
  float speed = 2;
  Ref<TrailRendererController> trail;
  Ref<LayerDetector> detector;
  static void Declare(TypeBuilder<DemoTrailWalker>& t) {
    t.Field("speed", &DemoTrailWalker::speed)
        .Field("trail", &DemoTrailWalker::trail)
        .Field("detector", &DemoTrailWalker::detector);
  }
  void Update() override {
    Tf().Translate(axis::kForward * speed * Time::DeltaTime());
    // The step is taken before this test, so a walker lacking a trail or detector still walks.
    if (!trail || !detector) return;
    // The detector is polled, so Run or Stop is called every frame, not just when the ground
    // begins or ends.
    if (detector->IsDetecting())
      trail->Run();
    else
      trail->Stop();
  }
};
PLAT_REGISTER(DemoTrailWalker);

}  // namespace
}  // namespace brindle_app
