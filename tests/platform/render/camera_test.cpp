#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include "expect_vec.h"

#include "platform/core/world.h"
#include "platform/screen/screen.h"

namespace {
using namespace plat;
using plat_test::ExpectNear;

TEST(Camera, ScreenPointToRayAndBack) {
  World w;
  Screen::SetSize(800, 400);
  Object* o = w.CreateObject("Cam");
  auto* cam = o->AddComponent<Camera>();
  cam->fieldOfView = 90;
  cam->nearClipPlane = 1;
  o->Tf().SetPosition({0, 10, 0});
  o->Tf().SetRotation(Euler(90, 0, 0));  // looking straight down

  // The centre of the screen looks along the camera's forward.
  Ray r = cam->ScreenPointToRay({400, 200, 0});
  ExpectNear(r.direction, {0, -1, 0});
  ExpectNear(r.origin, {0, 9, 0});
  // The right edge of the screen: tan(45) * aspect 2 to the right at depth 1.
  r = cam->ScreenPointToRay({800, 200, 0});
  ExpectNear(r.direction, glm::normalize(Vec3(2, -1, 0)));
  // The top edge is towards the camera's up, which is world +Z here.
  r = cam->ScreenPointToRay({400, 400, 0});
  ExpectNear(r.direction, glm::normalize(Vec3(0, -1, 1)));

  // A ground point seen through a pixel maps back to that pixel.
  ExpectNear(r.origin, {0, 9, 1});  // on the near plane
  Vec3 ground = r.GetPoint(9 / -r.direction.y);
  ExpectNear(ground, {0, 0, 10});
  ExpectNear(cam->WorldToScreenPoint(ground), {400, 400, 10});
  ExpectNear(cam->ViewportToWorldPoint({0.5f, 1, 10}), ground);

  // A half-width viewport halves the pixel width and the aspect.
  cam->rect = {0.5f, 0, 0.5f, 1};
  EXPECT_FLOAT_EQ(cam->PixelWidth(), 400);
  r = cam->ScreenPointToRay({800, 200, 0});
  ExpectNear(r.direction, glm::normalize(Vec3(1, -1, 0)));
}

TEST(Camera, MainPrefersTheTaggedEnabledCamera) {
  World w;
  EXPECT_EQ(Camera::Main(), nullptr);
  auto* first = w.CreateObject("A")->AddComponent<Camera>();
  Object* tagged = w.CreateObject("B");
  tagged->SetTag("MainCamera");
  auto* main = tagged->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), main);
  main->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), first);
}

}  // namespace
