// The camera-follow demo (assets/scenes/camera_follow_demo.json): a walker on
// a circle, the camera following it with damping, a line from a post to the
// walker, and a block turned by dragging the pointer within its limits.
// --summary gives where each is.

#include <cmath>

#include "framework/camera/pav_clamped_object_rotation.h"
#include "framework/camera/pav_line_renderer_setter.h"
#include "framework/camera/pav_smooth_camera_follow.h"
#include "platform/app/summary.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/core/type_builder.h"

namespace brindle_app {
namespace {
using namespace plat;
using tulvane::hypercasual::cam::PavClampedObjectRotationWithTouchAndMouse;
using tulvane::hypercasual::cam::PavLineRendererSetter;
using tulvane::hypercasual::cam::PavSmoothCameraFollow;

// Walks round a circle in the level plane at a constant ground speed, facing the way it goes,
// which gives the camera a target that keeps turning.
class DemoCircleWalker : public Component {
  PLAT_COMPONENT(DemoCircleWalker, Component)
 public:
  Vec3 centre{0};
  float radius = 4;
  float speed = 2.5f;  // units per second along the circle
  static void Declare(TypeBuilder<DemoCircleWalker>& t) {
    t.Field("centre", &DemoCircleWalker::centre)
        .Field("radius", &DemoCircleWalker::radius)
        .Field("speed", &DemoCircleWalker::speed);
  }
  void Update() override {
    // Dividing the speed along the circle by the radius gives radians per second, so the radius
    // must not be zero. With the defaults 2.5 / 4 = 0.625, a lap of about 10 seconds.
    angle_ += speed / radius * Time::DeltaTime();
    // At angle 0 the walker stands a radius from the centre on the -z side, then heads towards +x.
    // The world height is the centre's.
    Vec3 p = centre + Vec3(std::sin(angle_), 0, -std::cos(angle_)) * radius;
    Tf().SetPosition(p);
    // This is the derivative of the position above by the angle, so it is the tangent of the
    // circle and already has unit length.
    Tf().SetForward(Vec3(std::cos(angle_), 0, std::sin(angle_)));
  }

 private:
  float angle_ = 0;
};
PLAT_REGISTER(DemoCircleWalker);

Json Xyz(Vec3 p) {
  return Json::array({p.x, p.y, p.z});
}

// The flag exists so that its initialiser runs during static initialisation and registers the
// field without a call from elsewhere. The inner function looks the objects up afresh each time it
// is called.
const bool kRegistered = [] {
  Summary::RegisterField("cameraFollowDemo", []() -> Json {
    World* w = World::Current();
    auto* follow = w ? w->FindObjectOfType<PavSmoothCameraFollow>() : nullptr;
    auto* walker = w ? w->FindObjectOfType<DemoCircleWalker>() : nullptr;
    // Without both a follower and a walker the scene is not this demo, and the field is null.
    if (!follow || !walker) return nullptr;
    Json j{{"errors", w->ErrorCount()},
           {"camera", Xyz(follow->Tf().Position())},
           {"walker", Xyz(walker->Tf().Position())}};
    // The lag is how far the camera is from the point it is heading for, the target plus the
    // offset, so 0 means it has caught up. With no target the key is left out.
    if (Transform* t = follow->Target())
      j["cameraLag"] =
          glm::distance(follow->Tf().Position(), t->Position() + follow->FollowOffset());
    if (auto* setter = w->FindObjectOfType<PavLineRendererSetter>();
        setter && setter->lineRenderer) {
      Json points = Json::array();
      for (int i = 0; i < setter->lineRenderer->PositionCount(); ++i)
        points.push_back(Xyz(setter->lineRenderer->GetPosition(i)));
      j["line"] = points;
    }
    if (auto* turned = w->FindObjectOfType<PavClampedObjectRotationWithTouchAndMouse>())
      j["turned"] = Xyz(turned->Tf().EulerAnglesWorld());
    return j;
  });
  return true;
}();

}  // namespace
}  // namespace brindle_app
