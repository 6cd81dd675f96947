/*
 * Checks world bounds, materials, live component lists and built-in meshes against values worked
 * out by hand. A World must be alive before objects are made or assets loaded. The bounds tests
 * follow one path: vertices of the MeshFilter's mesh pass through the object's chain of parents
 * and end in an axis-aligned world box. The material tests keep a renderer's own copy apart from
 * the material it shares.
 */
#include <gtest/gtest.h>

#include "expect_vec.h"

#include <filesystem>
#include <fstream>

#include "platform/core/world.h"
#include "platform/render/render.h"

namespace {
using namespace plat;

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-5f) { plat_test::ExpectNear(a, b, eps); }

Object* MakeBoxObject(World& w, const char* name, Transform* parent = nullptr) {
  Object* o = w.CreateObject(name, parent);
  o->AddComponent<MeshFilter>()->mesh = MakeBoxMesh();
  o->AddComponent<MeshRenderer>();
  return o;
}

TEST(MeshRenderer, WorldBoundsUnderRotatedScaledParent) {
  World w;
  Object* parent = w.CreateObject("Parent");
  parent->Tf().SetPosition({10, 0, 0});
  parent->Tf().SetRotation(Euler(0, 90, 0));  // +X turns to -Z
  parent->Tf().SetLocalScale({2, 3, 1});
  Object* child = MakeBoxObject(w, "Child", &parent->Tf());
  child->Tf().SetLocalPosition({1, 0, 0});
  Bounds b = child->GetComponent<MeshRenderer>()->WorldBounds();
  // Local (1, 0, 0) scales to (2, 0, 0), turns to (0, 0, -2), then moves by 10 in X. The half size
  // scales to (1, 1.5, 0.5) and the quarter turn swaps X and Z.
  ExpectNear(b.center, {10, 0, -2});
  ExpectNear(b.extents, {0.5f, 1.5f, 1.0f});

  // A 45 degree turn of the child inside the parent's X-Y scale: the box's
  // diagonal decides the extents.
  child->Tf().SetLocalRotation(Euler(0, 0, 45));
  b = child->GetComponent<MeshRenderer>()->WorldBounds();
  // Half the diagonal of a unit square, about 0.707. The turned box reaches that far in X and Y
  // before the parent scales them by 2 and 3.
  const float d = 0.5f * std::sqrt(2.0f);
  ExpectNear(b.extents, {0.5f, 3 * d, 2 * d});

  // An edit of the mesh shows at once, with no frame in between.
  auto mesh = child->GetComponent<MeshFilter>()->mesh;
  child->Tf().SetLocalRotation(Identity());
  mesh->SetVertexRange(0, std::vector<Vec3>{{0.5f, 0.5f, 2.5f}});
  b = child->GetComponent<MeshRenderer>()->WorldBounds();
  // Local (0.5, 0.5, 2.5) + (1, 0, 0), scaled, turned: world x = 10 + 2.5.
  EXPECT_NEAR(b.Max().x, 12.5f, 1e-5);
  // One vertex of 24 moved; the others still hold the old box, whose local Z of -0.5 lands at 10 -
  // 0.5.
  EXPECT_NEAR(b.Min().x, 9.5f, 1e-5);
}

TEST(MeshRenderer, BoundsOfATemplateOutsideAnyScene) {
  World w;
  Object* root = w.CreateObject("Template");
  root->SetActive(false);
  root->Tf().SetRotation(Euler(0, 90, 0));
  Object* sign = MakeBoxObject(w, "Sign", &root->Tf());
  sign->Tf().SetLocalScale({4, 1, 1});
  Bounds b;
  // The search goes down from the root to the sign, and the inactive root does not stop it. The
  // sign's half length, 4 * 0.5 = 2, turns from X to Z.
  ASSERT_TRUE(MeshRenderer::FindWorldBounds(*root, b));
  ExpectNear(b.extents, {0.5f, 0.5f, 2});
  Object* empty = w.CreateObject("Empty");
  EXPECT_FALSE(MeshRenderer::FindWorldBounds(*empty, b));
  // The helper on plain data.
  Bounds local(Vec3(0), Vec3(2, 2, 2));
  Mat4 m = glm::scale(Mat4(1), Vec3(1, 5, 1));
  // Bounds takes a full size of 2, so the half size is 1 and Y grows to 5.
  EXPECT_EQ(MeshRenderer::WorldBoundsOf(local, m).extents, Vec3(1, 5, 1));
}

TEST(MeshRenderer, InstanceMaterialIsMadeOnFirstAccess) {
  World w;
  auto shared = Material::Create({1, 0, 0, 1});
  Object* a = MakeBoxObject(w, "A");
  Object* b = MakeBoxObject(w, "B");
  auto* ra = a->GetComponent<MeshRenderer>();
  auto* rb = b->GetComponent<MeshRenderer>();
  ra->SetSharedMaterial(shared);
  rb->SetSharedMaterial(shared);
  // The first call gives A a copy of its own, so this write leaves the shared material, and B with
  // it, red.
  ra->GetMaterial()->color = {0, 1, 0, 1};
  EXPECT_EQ(shared->color, Vec4(1, 0, 0, 1));
  EXPECT_EQ(ra->GetMaterial(), ra->GetMaterial());
  EXPECT_NE(ra->SharedMaterial(), shared);
  EXPECT_EQ(rb->SharedMaterial(), shared);
  ra->SetSharedMaterial(shared);
  EXPECT_FALSE(ra->HasInstanceMaterial());
}

TEST(RenderData, KeepsLiveRenderersCamerasAndLights) {
  World w;
  Object* a = MakeBoxObject(w, "A");
  Object* cam = w.CreateObject("Cam");
  cam->AddComponent<Camera>();
  cam->AddComponent<Light>();
  auto& rd = RenderData::Get();
  EXPECT_EQ(rd.MeshRenderers().size(), 1u);
  EXPECT_EQ(rd.Cameras().size(), 1u);
  EXPECT_EQ(rd.Lights().size(), 1u);
  w.Destroy(a);
  w.Destroy(cam);
  w.Tick(0.02);
  EXPECT_TRUE(rd.MeshRenderers().empty());
  EXPECT_TRUE(rd.Cameras().empty());
  EXPECT_TRUE(rd.Lights().empty());
}

TEST(Primitives, FacesPointOutwardsAndBuiltinsRegisterOnce) {
  struct Case {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    Vec3 size;
  } cases[] = {
      {"box", MakeBoxMesh(), {1, 1, 1}},         {"sphere", MakeSphereMesh(), {1, 1, 1}},
      {"capsule", MakeCapsuleMesh(), {1, 2, 1}}, {"cylinder", MakeCylinderMesh(), {1, 2, 1}},
      {"plane", MakePlaneMesh(), {10, 0, 10}},   {"quad", MakeQuadMesh(), {1, 1, 0}}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Mesh& m = *c.mesh;
    ExpectNear(m.GetBounds().Size(), c.size, 1e-4f);
    ASSERT_EQ(m.UVs().size(), m.VertexCount());
    ASSERT_EQ(m.Normals().size(), m.VertexCount());
    const auto& v = m.Vertices();
    const auto& t = m.Triangles();
    for (std::size_t i = 0; i < t.size(); i += 3) {
      // The cross product follows the index order, so a reversed triangle gives a negative dot
      // product. The centroid points outwards for solids around the origin, but flat shapes need a
      // fixed direction. A triangle without area gives 0 and fails too.
      Vec3 n = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
      Vec3 centroid = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f;
      Vec3 out = std::string(c.name) == "plane"  ? Vec3(0, 1, 0)
                 : std::string(c.name) == "quad" ? Vec3(0, 0, -1)
                                                 : centroid;
      ASSERT_GT(glm::dot(n, out), 0) << "triangle " << i / 3;
    }
  }
  World w;  // a fresh asset database
  RegisterBuiltinMeshes();
  RegisterBuiltinMeshes();
  EXPECT_EQ(AssetDatabase::LoadedOfType(TypeOf<Mesh>()).size(), 6u);
  auto box = AssetDatabase::Load<Mesh>("builtin/box");
  EXPECT_EQ(box->VertexCount(), 24u);
}

TEST(Material, LoadsFromAFile) {
  auto dir = std::filesystem::temp_directory_path() / "brindle_material_test";
  std::filesystem::create_directories(dir);
  // The unnamed stream closes at the end of the statement, so the file is complete before Load
  // reads it.
  std::ofstream(dir / "red.json")
      << R"({"asset":"Material","fields":{"color":[1,0,0,0.5],"texture":"tex/a.png","shader":"unlit"}})";
  World w;
  auto m = AssetDatabase::Load<Material>((dir / "red.json").string());
  EXPECT_EQ(m->color, Vec4(1, 0, 0, 0.5f));
  EXPECT_EQ(m->texture, "tex/a.png");
  EXPECT_EQ(m->shader, "unlit");
  std::ofstream(dir / "bad.json") << R"({"asset":"Material","fields":{"color":[1,0,0]}})";
  EXPECT_THROW(AssetDatabase::Load<Material>((dir / "bad.json").string()), Error);
}

}  // namespace
