/*
 * Checks that a mesh with no file of its own survives a scene dump, that broken inline meshes are
 * reported, and that the state hash notices small changes. The round trip runs from a World to
 * text, through a file under the asset root into a second World, and back to text. Comparing the
 * two texts covers the whole scene; comparing the arrays covers the mesh bit for bit.
 */
#include <gtest/gtest.h>

#include "param_names.h"
#include "platform/render/mesh_filter.h"
#include "platform/scene/dump.h"
#include "platform/scene/loader.h"
#include "platform/scene/scene_fixture.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/state_hash.h"

namespace scene_test {
namespace {
using namespace plat;

// A mesh built in code, as the terrain and the curls make theirs.
std::shared_ptr<Mesh> RunTimeMesh() {
  auto m = Mesh::Create("Slab");
  // Vertices come first because the triangles are checked against their count. The fourth vertex
  // uses fractions that binary floats cannot hold exactly, so a dump that rounds too early would
  // show.
  m->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.1f, 0.2f, 0.3f}});
  m->SetTriangles({0, 1, 2, 1, 3, 2});
  m->SetUVs({{0, 0}, {1, 0}, {0, 1}, {0.25f, 0.75f}});
  m->RecalculateNormals();
  m->MarkDynamic();
  return m;
}

class InlineMeshes : public AssetsDir {
 protected:
  Object* Slab(World& world) {
    World::Scope scope(world);
    Object* o = world.CreateObject("Slab");
    o->AddComponent<MeshFilter>()->SetMesh(RunTimeMesh());
    return o;
  }
  // Loads `file` into a world of its own and dumps it.
  std::string LoadAndDump(const std::string& text, std::shared_ptr<Mesh>* mesh = nullptr) {
    Write("dump.json", text);
    World world;
    World::Scope scope(world);
    // The new World has its own asset database, so the root is set again before the relative file
    // name is resolved.
    AssetDatabase::SetRoot(root_.string());
    SceneManager::LoadSceneFile("dump.json");
    // The shared pointer keeps the mesh alive after the local World is gone.
    if (mesh) *mesh = world.Find("Slab")->GetComponent<MeshFilter>()->GetMesh();
    return DumpState(world);
  }
};

TEST_F(InlineMeshes, ARunTimeMeshIsWrittenInlineAndReadBackBitForBit) {
  Slab(w);
  std::string first = DumpState(w);
  EXPECT_EQ(first.find("\"unsaved\""), std::string::npos) << first;
  std::shared_ptr<Mesh> read;
  EXPECT_EQ(LoadAndDump(first, &read), first);
  auto want = RunTimeMesh();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Name(), "Slab");
  EXPECT_EQ(read->Vertices(), want->Vertices());
  EXPECT_EQ(read->Triangles(), want->Triangles());
  EXPECT_EQ(read->UVs(), want->UVs());
  EXPECT_EQ(read->Normals(), want->Normals());
  EXPECT_TRUE(read->IsDynamic());
  EXPECT_TRUE(read->Path().empty()) << "an inline mesh is not a shared file asset";
  // Reads the file that LoadAndDump left behind, so it has to come after that call.
  EXPECT_TRUE(CheckFile(Path("dump.json")).empty());
}

struct BadMesh {
  const char* name;
  const char* mesh;
  const char* error;
  // Makes a failing case print its name instead of raw bytes.
  friend void PrintTo(const BadMesh& c, std::ostream* os) { *os << c.name; }
};

class BadInlineMeshes : public InlineMeshes, public ::testing::WithParamInterface<BadMesh> {};

TEST_P(BadInlineMeshes, AreRefusedWithTheFieldNamed) {
  Write("bad.json",
        std::string(R"({"scene":"Bad","objects":[{"name":"Slab","components":[{"type":"MeshFilter",
      "fields":{"mesh":{"inline":)") +
            GetParam().mesh + "}}}]}]}");
  auto errors = CheckFile(Path("bad.json"));
  // One fault must give one message, holding both the field and the reason, with no follow-on
  // errors.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("field 'mesh'"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(GetParam().error), std::string::npos) << errors[0];
}

// The UV and normal cases leave out "indices" and still expect a single error, so a mesh without
// triangles is accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInlineMeshes,
    ::testing::Values(
        BadMesh{"NoVertices", R"({"asset":"Mesh","indices":[]})", "needs \"vertices\""},
        BadMesh{"PartTriangle", R"({"asset":"Mesh","vertices":[[0,0,0],[1,0,0]],"indices":[0,1]})",
                "not whole triangles"},
        BadMesh{"IndexOutOfRange",
                R"({"asset":"Mesh","vertices":[[0,0,0],[1,0,0],[0,1,0]],"indices":[0,1,3]})",
                "out of range"},
        BadMesh{"UvCount", R"({"asset":"Mesh","vertices":[[0,0,0]],"uvs":[[0,0],[1,1]]})",
                "2 UVs for 1 vertices"},
        BadMesh{"NormalCount",
                R"({"asset":"Mesh","vertices":[[0,0,0]],"normals":[[0,0,1],[0,0,1]]})",
                "2 normals for 1 vertices"},
        BadMesh{"BadVertex", R"({"asset":"Mesh","vertices":[[0,0]]})", "\"vertices\": [0]"},
        BadMesh{"NotAnObject", R"(3)", "\"inline\" must be an asset object"},
        BadMesh{"UnknownKind", R"({"asset":"Nope","vertices":[]})", "unknown asset type 'Nope'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InlineMeshes, TheStateHashFollowsMeshesTransformsAndFields) {
  Object* a = Slab(w);
  World other;
  Object* b = Slab(other);
  const std::uint64_t h = StateHash(w);
  EXPECT_EQ(StateHash(other), h) << "equal states, equal hashes";
  // 64 bits make 16 hex digits, so a small hash must keep its leading zeros.
  EXPECT_EQ(HashHex(h).size(), 16u);

  auto* mesh = b->GetComponent<MeshFilter>()->GetMesh().get();
  auto v = mesh->Vertices();
  // Moves 0.1f to the very next float, the smallest change a hash of rounded values would miss.
  v[3].x = std::nextafter(v[3].x, 1.0f);
  mesh->SetVertices(v);
  EXPECT_NE(StateHash(other), h) << "one vertex one step off";

  // Each change gets a fresh World, so a different hash can come from that change alone.
  World third;
  Object* c = Slab(third);
  c->Tf().SetLocalPosition({0, 0, 1e-6f});
  EXPECT_NE(StateHash(third), h) << "a moved object";

  World fourth;
  Object* d = Slab(fourth);
  d->GetComponent<MeshFilter>()->SetEnabled(false);
  EXPECT_NE(StateHash(fourth), h) << "a switched-off component";
  (void)a;
}

}  // namespace
}  // namespace scene_test
