// The walker of the scraping demo (assets/scenes/scraping_demo.json): carries
// a circle scraper forward over the road, weaving from side to side, and
// counts the frames in which the scraper removed material for --summary.

#include <cmath>

#include "game/scraping/circle_scrappers.h"
#include "platform/app/summary.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"

namespace brindle_app {
namespace {
using namespace plat;

struct ScrapeCounts {
  int frames = 0;
  int running = 0;
};
// Update and the summary callbacks both go through this accessor, so they share one set of counts.
ScrapeCounts& Counts() {
  return World::Get().Local<ScrapeCounts>();
}

class ScrapingDemoWalker : public Component {
  PLAT_COMPONENT(ScrapingDemoWalker, Component)
 public:
  float speed = 7;
  float weaveAmplitude = 1.5f;
  float weavePeriod = 2;
  float endZ = 30;
  static void Declare(TypeBuilder<ScrapingDemoWalker>& t) {
    t.Field("speed", &ScrapingDemoWalker::speed)
        .Field("weaveAmplitude", &ScrapingDemoWalker::weaveAmplitude)
        .Field("weavePeriod", &ScrapingDemoWalker::weavePeriod)
        .Field("endZ", &ScrapingDemoWalker::endZ);
  }
  void Start() override {
    start_ = Tf().Position();
    scrapper_ = GetComponentInChildren<tulvane::brindle::ContinuousCircleScrapper>();
    // These callbacks capture nothing and read the counts when they are called, so they report the
    // totals at that moment, not those at Start.
    Summary::AddField("scrapingFrames", [] { return Json(Counts().frames); });
    Summary::AddField("scrapingRemovedFrames", [] { return Json(Counts().running); });
  }
  void Update() override {
    // Frames outside the terrain are not counted at all, so running can never exceed frames.
    if (scrapper_ && scrapper_->IsInsideDestructibleTerrain()) {
      ++Counts().frames;
      if (scrapper_->IsRunning()) ++Counts().running;
    }
    t_ += Time::DeltaTime();
    // The position is worked out from the start and the total time, so no error builds up from
    // frame to frame. From z 0 at speed 7, endZ 30 is reached after about 4.3 s; t_ keeps growing,
    // so the weave goes on there.
    const float z = std::fmin(start_.z + speed * t_, endZ);
    // With period 2 and amplitude 1.5, x is 1.5 off the start at 0.5 s and back on it at 1 s.
    const float x = start_.x + weaveAmplitude * std::sin(2 * kPi * t_ / weavePeriod);
    Tf().SetPosition({x, start_.y, z});
  }

 private:
  Vec3 start_{0};
  float t_ = 0;
  tulvane::brindle::ContinuousCircleScrapper* scrapper_ = nullptr;
};
PLAT_REGISTER(ScrapingDemoWalker);

}  // namespace
}  // namespace brindle_app
