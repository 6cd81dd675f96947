// Renders small scenes headless through EGL and checks the read-back pixels
// by colour and region, with a tolerance.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/core/asset.h"
#include "platform/core/world.h"
#include "platform/gfx/gfx.h"
#include "platform/render/render.h"
#include "platform/screen/screen.h"

namespace plat {
namespace {

// The BRINDLE_ASSETS environment variable wins over the default directory built into the program,
// which serves only when the variable is not set.
std::string ShaderDir() {
  const char* env = std::getenv("BRINDLE_ASSETS");
  return std::string(env ? env : BRINDLE_DEFAULT_ASSET_DIR) + "/shaders";
}

// The mesh is taken by value and moved into the filter, so a caller that passes a copy of its
// pointer can go on changing the same mesh afterwards, as the growing mesh test does.
MeshRenderer* AddMesh(World& w, const char* name, std::shared_ptr<Mesh> mesh, Vec4 color, Vec3 pos,
                      Vec3 scale = Vec3(1), const char* shader = "lit") {
  Object* o = w.CreateObject(name);
  o->Tf().SetPosition(pos);
  o->Tf().SetLocalScale(scale);
  o->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
  auto* r = o->AddComponent<MeshRenderer>();
  r->SetSharedMaterial(Material::Create(color, shader));
  return r;
}

class HeadlessDraw : public ::testing::Test {
 protected:
  static constexpr int kW = 120, kH = 180;
  void SetUp() override {
    std::string error;
    gl_ = EglHeadless::Create(kW, kH, &error);
    // No skip: the machine is meant to have Mesa's surfaceless EGL.
    ASSERT_TRUE(gl_) << "EGL headless context: " << error;
    renderer_ = CreateGlRenderer(ShaderDir());
    // PixelAt() uses screen points as image coordinates, so the screen must have the framebuffer's
    // size.
    Screen::SetSize(kW, kH);
    Object* cam = world_.CreateObject("Camera");
    cam->Tf().SetPosition({0, 4, -8});
    cam->Tf().SetRotation(Euler(25, 0, 0));
    camera_ = cam->AddComponent<Camera>();
    camera_->backgroundColor = {0.2f, 0.45f, 0.95f, 1};
    Object* sun = world_.CreateObject("Sun");
    sun->Tf().SetRotation(Euler(50, 30, 0));
    sun->AddComponent<Light>();
  }
  // The counters in Stats() cover the latest frame alone, so a test has to read them before its
  // next Draw().
  PixelImage Draw() {
    gl_->Resize(kW, kH);
    renderer_->Render(world_, kW, kH);
    return renderer_->ReadPixels();
  }
  // Pixel at the screen point of `world` (bottom-left origin) in the image.
  Vec4 PixelAt(const PixelImage& img, Vec3 world) {
    Vec3 s = camera_->WorldToScreenPoint(world);
    // Image rows count from the top: a point at y = 0.5 falls in row 179, one at y = 179.5 in row
    // 0. The point must be in view, as nothing here clamps it.
    return img.At(static_cast<int>(s.x), kH - 1 - static_cast<int>(s.y));
  }
  World world_;
  // Members are destroyed in reverse order, so declaring the context first keeps it alive until
  // the renderer is gone.
  std::unique_ptr<EglHeadless> gl_;
  std::unique_ptr<Renderer> renderer_;
  Camera* camera_ = nullptr;
};

// The channel must lead both other colour channels by at least the margin; alpha is ignored. For
// (0.9, 0.15, 0.1) and channel 0, 0.9 is above 0.15 + 0.15, so it passes.
bool Dominant(Vec4 c, int channel, float margin = 0.15f) {
  for (int i = 0; i < 3; ++i)
    if (i != channel && c[channel] < c[i] + margin) return false;
  return true;
}

TEST_F(HeadlessDraw, BoxOnPlaneUnderSky) {
  AddMesh(world_, "Ground", MakePlaneMesh(), {0.3f, 0.8f, 0.3f, 1}, {0, 0, 0}, Vec3(3));
  // At y = 1 with scale 2 the box reaches from 0 to 2 in height and from -1 to 1 in depth, so it
  // stands on the ground and the points sampled below lie on its faces.
  AddMesh(world_, "Box", MakeBoxMesh(), {0.9f, 0.15f, 0.1f, 1}, {0, 1, 0}, Vec3(2));
  PixelImage img = Draw();
  ASSERT_EQ(img.width, kW);
  ASSERT_EQ(img.height, kH);
  ASSERT_EQ(img.rgba.size(), static_cast<std::size_t>(kW * kH * 4));

  Vec4 box = PixelAt(img, {0, 1, -1});  // the front face's centre
  EXPECT_TRUE(Dominant(box, 0)) << box.x << " " << box.y << " " << box.z;
  // This point is nearer to the camera than the box and beyond its left side, so the box cannot
  // cover it.
  Vec4 ground = PixelAt(img, {-1.6f, 0, -3.5f});
  EXPECT_TRUE(Dominant(ground, 1)) << ground.x << " " << ground.y << " " << ground.z;
  Vec4 top = img.At(kW / 2, 2);  // sky above the horizon
  EXPECT_TRUE(Dominant(top, 2, 0.1f)) << top.x << " " << top.y << " " << top.z;
  EXPECT_GT(top.z, 0.7f);
  // Lit faces: the top of the box faces the sun more than its front does.
  Vec4 boxTop = PixelAt(img, {0, 2, 0});
  EXPECT_TRUE(Dominant(boxTop, 0));
  // With the sun at pitch 50 and yaw 30, the cosine to the light is sin 50, about 0.77, on the top
  // and cos 50 * cos 30, about 0.56, on the front. Equal reds would mean that shading ignores the
  // normals.
  EXPECT_NE(boxTop.x, box.x);

  std::string png =
      (std::filesystem::temp_directory_path() / "brindle_screenshot_test.png").string();
  ASSERT_TRUE(img.WritePng(png));
  EXPECT_GT(std::filesystem::file_size(png), 100u);
  std::remove(png.c_str());
  EXPECT_EQ(renderer_->Stats().drawCalls, 2);  // the sky; ground and box merged
}

TEST_F(HeadlessDraw, WaterReadsAsBlueAndMoves) {
  AddMesh(world_, "Water", MakePlaneMesh(), {0.1f, 0.45f, 0.85f, 1}, {0, 0, 0}, Vec3(3), "water");
  PixelImage a = Draw();
  Vec4 w = PixelAt(a, {0, 0, -2});
  EXPECT_TRUE(Dominant(w, 2, 0.1f)) << w.x << " " << w.y << " " << w.z;
  world_.Tick(0.5);
  PixelImage b = Draw();
  EXPECT_NE(a.rgba, b.rgba);  // the sheen follows the clock
}

TEST_F(HeadlessDraw, TrailsLinesAndParticlesShow) {
  Object* line = world_.CreateObject("Line");
  auto* lr = line->AddComponent<LineRenderer>();
  lr->positions = {{-3, 1, 0}, {3, 1, 0}};
  lr->startWidth = lr->endWidth = 0.8f;
  lr->material = Material::Create({1, 1, 0, 1}, "unlit");
  PixelImage img = Draw();
  Vec4 c = PixelAt(img, {0, 1, 0});
  EXPECT_GT(c.x, 0.9f);
  EXPECT_GT(c.y, 0.9f);
  EXPECT_LT(c.z, 0.2f);
  int before = renderer_->Stats().drawCalls;

  Object* burst = world_.CreateObject("Burst");
  auto* ps = burst->AddComponent<ParticleSystem>();
  ps->startSize = 0.3f;
  ps->Play();
  world_.Tick(1.0 / 60);
  PixelImage withBurst = Draw();
  // Unlit effects share one draw: the particles join the line's.
  EXPECT_EQ(renderer_->Stats().drawCalls, before);
  // The unchanged count would also hold if no particle were drawn, so the image has to differ too.
  EXPECT_NE(withBurst.rgba, img.rgba);
}

TEST_F(HeadlessDraw, StatsOverlayDrawsItsPanelInOneCall) {
  AddMesh(world_, "Ground", MakePlaneMesh(), {0.3f, 0.8f, 0.3f, 1}, {0, 0, 0}, Vec3(3));
  Draw();
  int scene = renderer_->Stats().drawCalls;
  StatsOverlay stats(ShaderDir());
  // The callback holds references to locals of this test, so it must be removed before they go out
  // of scope; the renderer outlives them.
  int id = renderer_->AddOverlay([&](int w, int h) { stats.Draw(*renderer_, 12.5, w, h); });
  PixelImage img = Draw();
  renderer_->RemoveOverlay(id);
  EXPECT_EQ(renderer_->Stats().drawCalls, scene + 1);
  // The dark panel in the top left corner, with white text on it.
  Vec4 corner = img.At(0, 0);
  EXPECT_NEAR(corner.x, 0.1f, 0.02f);
  EXPECT_NEAR(corner.z, 0.1f, 0.02f);
  int unit = StatsUnit(kH), white = 0;
  // The area is five units high, the height of a glyph. Each lit cell adds about unit * unit
  // pixels, so the limit below stands for four cells.
  for (int y = unit; y < unit * 6; ++y)
    for (int x = unit; x < unit * 12; ++x) white += img.At(x, y).x > 0.95f;
  EXPECT_GT(white, unit * unit * 4);  // "1" and "2" of 12.5 at least
}

TEST_F(HeadlessDraw, GrowingMeshUploadsOnlyItsNewRing) {
  auto mesh = Mesh::Create("curl");
  mesh->MarkDynamic();
  auto ring = [&](int k) {
    std::vector<Vec3> v;
    std::vector<std::uint32_t> idx;
    // Indices count over the whole mesh, so the vertex count is read before the new ring is added.
    std::uint32_t base = mesh->VertexCount();
    for (int i = 0; i < 16; ++i) {
      float a = i * kPi / 8;
      v.push_back({std::cos(a), std::sin(a) + 1.5f, k * 0.05f});
    }
    // The first ring has nothing to join. Each later one adds 16 quads to the ring before it, and
    // j wraps to close the tube: with base 16 and i = 15 the triangles are 15, 31, 16 and 15, 16,
    // 0.
    if (base >= 16)
      for (std::uint32_t i = 0; i < 16; ++i) {
        std::uint32_t j = (i + 1) % 16;
        for (std::uint32_t t :
             {base - 16 + i, base + i, base + j, base - 16 + i, base + j, base - 16 + j})
          idx.push_back(t);
      }
    mesh->AppendVertices(v, {}, idx);
  };
  for (int k = 0; k < 200; ++k) ring(k);
  AddMesh(world_, "Curl", mesh, {1, 0.5f, 0.2f, 1}, {0, 0, 0});
  Draw();
  std::size_t first = renderer_->Stats().uploadedBytes;
  for (int k = 200; k < 203; ++k) {
    ring(k);
    Draw();  // a growing mesh stays in its chunk and uploads what it touched
    std::size_t grown = renderer_->Stats().uploadedBytes;
    EXPECT_GT(grown, 0u);
    // One ring is about 1/200 of the mesh, so a limit of 1/20 leaves room for some extra bytes but
    // fails on a full upload.
    EXPECT_LT(grown * 20, first);  // one ring, not the whole mesh
  }
  Draw();
  EXPECT_EQ(renderer_->Stats().uploadedBytes, 0u);
}

}  // namespace
}  // namespace plat
