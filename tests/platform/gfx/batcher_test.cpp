// Merging of renderers into chunks, without a GPU.

#include "platform/gfx/batcher.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/render/render.h"

namespace plat {
namespace {

struct Grid {
  World world;
  std::shared_ptr<Material> material = Material::Create({0.5f, 0.4f, 0.3f, 1});
  std::vector<Object*> blocks;
  // n x n dynamic unit boxes, one mesh each, on a 1-unit grid.
  explicit Grid(int n) {
    for (int x = 0; x < n; ++x)
      for (int z = 0; z < n; ++z) {
        Object* o = world.CreateObject("Block");
        o->Tf().SetPosition({x + 0.5f, 0.5f, z + 0.5f});
        auto mesh = MakeBoxMesh();
        mesh->MarkDynamic();
        o->AddComponent<MeshFilter>()->SetMesh(mesh);
        o->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        blocks.push_back(o);
      }
  }
  Mesh& MeshOf(int i) { return *blocks[i]->GetComponent<MeshFilter>()->mesh; }
};

TEST(MeshBatcher, MergesPerMaterialAndCell) {
  Grid g(32);  // 1024 blocks over 2 x 2 cells of 16
  MeshBatcher b;
  b.Update(RenderData::Get());
  EXPECT_EQ(b.Items().size(), 4u);
  EXPECT_EQ(b.Stats().chunksRebuilt, 4);
  EXPECT_EQ(b.Stats().mergedRenderers, 1024);
  std::size_t vertices = 0;
  for (const DrawItem& it : b.Items()) vertices += it.merged->positions.size();
  EXPECT_EQ(vertices, 1024u * g.MeshOf(0).VertexCount());

  // A second material splits the cell it is used in.
  g.blocks[0]->GetComponent<MeshRenderer>()->SetSharedMaterial(Material::Create());
  b.Update(RenderData::Get());
  EXPECT_EQ(b.Items().size(), 5u);
}

TEST(MeshBatcher, UnchangedFrameRebuildsNothing) {
  Grid g(20);
  MeshBatcher b;
  b.Update(RenderData::Get());
  auto version = b.Items()[0].merged->version;
  b.Update(RenderData::Get());
  EXPECT_EQ(b.Stats().chunksRebuilt, 0);
  EXPECT_EQ(b.Stats().chunksPatched, 0);
  EXPECT_EQ(b.Items()[0].merged->version, version);
}

TEST(MeshBatcher, EditedBlockIsPatchedInPlaceInWorldSpace) {
  Grid g(20);
  MeshBatcher b;
  b.Update(RenderData::Get());
  for (const DrawItem& it : b.Items()) it.merged->ClearDirty();
  Mesh& m = g.MeshOf(0);
  std::vector<Vec3> v = m.Vertices();
  for (Vec3& p : v) p.y *= 0.5f;  // pressed flat
  m.SetVertices(v);
  b.Update(RenderData::Get());
  EXPECT_EQ(b.Stats().chunksPatched, 1);
  EXPECT_EQ(b.Stats().chunksRebuilt, 0);
  const OwnedGeometry* chunk = nullptr;
  for (const DrawItem& it : b.Items())
    if (!it.merged->dirtyVertices.Empty()) chunk = it.merged.get();
  ASSERT_TRUE(chunk);
  EXPECT_EQ(chunk->dirtyVertices.Count(), m.VertexCount());
  // Block 0 sits at (0.5, 0.5, 0.5): its top is now at 0.75.
  float top = -1;
  for (std::uint32_t i = chunk->dirtyVertices.begin; i < chunk->dirtyVertices.end; ++i)
    top = std::max(top, chunk->positions[i].y);
  EXPECT_FLOAT_EQ(top, 0.75f);
}

// Bytes a partial upload of `g` sends: positions, normals and indices of each dirty span.
std::size_t DirtyBytes(const std::shared_ptr<OwnedGeometry>& g) {
  GeometryView v = ViewOf(g);
  std::size_t bytes = 0;
  for (IndexRange r : v.DirtyVertexSpans()) bytes += r.Count() * 2 * sizeof(Vec3);
  for (IndexRange r : v.DirtyIndexSpans()) bytes += r.Count() * sizeof(std::uint32_t);
  return bytes;
}

TEST(MeshBatcher, EditedMembersUploadOnlyThemselves) {
  struct Case {
    std::vector<int> edited;
    std::size_t spans;
  };
  // Members sit in creation order: far-apart edits stay apart, neighbours join.
  for (const Case& c : {Case{{0, 255}, 2}, Case{{3, 4}, 1}, Case{{7, 130, 131, 250}, 3}}) {
    Grid g(16);  // one chunk of 256 blocks
    MeshBatcher b;
    b.Update(RenderData::Get());
    ASSERT_EQ(b.Items().size(), 1u);
    const auto& chunk = b.Items()[0].merged;
    chunk->ClearDirty();
    for (int i : c.edited) {
      Mesh& m = g.MeshOf(i);
      std::vector<Vec3> v = m.Vertices();
      for (Vec3& p : v) p.y *= 0.5f;
      m.SetVertices(v);
    }
    b.Update(RenderData::Get());
    EXPECT_EQ(b.Stats().chunksPatched, 1);
    const Mesh& one = g.MeshOf(0);
    std::size_t member =
        one.VertexCount() * 2 * sizeof(Vec3) + one.IndexCount() * sizeof(std::uint32_t);
    EXPECT_EQ(DirtyBytes(chunk), c.edited.size() * member);
    EXPECT_EQ(ViewOf(chunk).DirtyVertexSpans().size(), c.spans);
    EXPECT_EQ(ViewOf(chunk).DirtyIndexSpans().size(), c.spans);
  }
}

TEST(MeshBatcher, MoverLeavesItsChunkAndRejoinsWhenStill) {
  Grid g(4);
  BatchSettings s;
  s.stillFramesToMerge = 3;
  MeshBatcher b(s);
  b.Update(RenderData::Get());
  ASSERT_EQ(b.Items().size(), 1u);
  g.blocks[5]->Tf().SetPosition({2, 3, 2});
  b.Update(RenderData::Get());
  EXPECT_EQ(b.Stats().singleRenderers, 1);
  EXPECT_EQ(b.Stats().chunksRebuilt, 1);
  for (int i = 0; i < 3; ++i) b.Update(RenderData::Get());
  EXPECT_EQ(b.Stats().singleRenderers, 0);
  EXPECT_EQ(b.Items().size(), 1u);
}

TEST(MeshBatcher, DestroyedAndDisabledRenderersLeave) {
  Grid g(4);
  MeshBatcher b;
  b.Update(RenderData::Get());
  g.blocks[0]->GetComponent<MeshRenderer>()->SetEnabled(false);
  g.world.Destroy(g.blocks[1]);
  g.world.Tick(1.0 / 60);
  b.Update(RenderData::Get());
  EXPECT_EQ(b.Stats().mergedRenderers, 14);
  EXPECT_EQ(b.Items()[0].merged->positions.size(), 14u * g.MeshOf(2).VertexCount());
}

}  // namespace
}  // namespace plat
