// Merging of renderers into chunks, without a GPU.

#include "platform/gfx/batcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

#include "platform/core/world.h"
#include "platform/render/render.h"

namespace plat {
namespace {

// A world full of boxes that share one material. The world owns the objects and is declared first,
// so it is destroyed last; blocks holds plain pointers into it. The inner loop runs over z, so
// block i stands at x = i / n, z = i % n: in a grid of 4, block 5 is at x 1, z 1.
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
        // Each block has a mesh of its own, so that editing one does not change the others.
        auto mesh = MakeBoxMesh();
        mesh->MarkDynamic();
        o->AddComponent<MeshFilter>()->SetMesh(mesh);
        o->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        blocks.push_back(o);
      }
  }
  // The index must name a living block: a test that destroys one sets its entry to null, and this
  // would follow it.
  Mesh& MeshOf(int i) { return *blocks[i]->GetComponent<MeshFilter>()->mesh; }
  MeshRenderer& RendererOf(int i) { return *blocks[i]->GetComponent<MeshRenderer>(); }
};

using Triangle = std::array<float, 13>;  // three corners and the colour

// Every triangle the chunks draw, in world space, sorted.
std::vector<Triangle> DrawnTriangles(const MeshBatcher& b) {
  std::vector<Triangle> out;
  for (const DrawItem& it : b.Items()) {
    // Renderers drawn alone carry no merged geometry and are left out of the result.
    if (!it.merged) continue;
    const OwnedGeometry& g = *it.merged;
    for (std::size_t i = 0; i + 2 < g.indices.size(); i += 3) {
      Triangle t{};
      for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 3; ++c) t[k * 3 + c] = g.positions[g.indices[i + k]][c];
      // The colour is read at the first corner and stands for the whole triangle.
      for (int c = 0; c < 4; ++c) t[9 + c] = g.colors[g.indices[i]][c];
      out.push_back(t);
    }
  }
  // Where a member sits in a chunk, and which chunk comes first, must not matter to the
  // comparison.
  std::sort(out.begin(), out.end());
  return out;
}

// What the live renderers of `g` should show, computed as the batcher does.
std::vector<Triangle> ExpectedTriangles(Grid& g) {
  std::vector<Triangle> out;
  for (std::size_t b = 0; b < g.blocks.size(); ++b) {
    // Passes over blocks that were destroyed and set to null, and those whose renderer is
    // disabled.
    if (!g.blocks[b] || !g.RendererOf(static_cast<int>(b)).IsActiveAndEnabled()) continue;
    const Mesh& m = g.MeshOf(static_cast<int>(b));
    const Mat4& model = g.blocks[b]->Tf().LocalToWorld();
    Vec4 color = g.RendererOf(static_cast<int>(b)).SharedMaterial()->color;
    const auto& idx = m.Triangles();
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
      Triangle t{};
      for (int k = 0; k < 3; ++k) {
        // The tests compare these floats for exact equality, so the corner has to be worked out
        // with the same arithmetic as the batcher's.
        Vec3 p(model * Vec4(m.Vertices()[idx[i + k]], 1));
        for (int c = 0; c < 3; ++c) t[k * 3 + c] = p[c];
      }
      for (int c = 0; c < 4; ++c) t[9 + c] = color[c];
      out.push_back(t);
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

// A box re-meshed with `extra` more vertices (a fan on its top), or fewer
// triangles when `extra` is negative, as scraping re-meshes a block.
void Remesh(Mesh& m, int extra) {
  auto box = MakeBoxMesh();
  std::vector<Vec3> v = box->Vertices();
  std::vector<std::uint32_t> idx = box->Triangles();
  if (extra < 0) {
    // Drops whole triangles from the end, three indices each: -4 removes 12 indices. The mesh must
    // have at least that many, or the unsigned size wraps round.
    idx.resize(idx.size() - 3 * static_cast<std::size_t>(-extra));
  } else {
    auto base = static_cast<std::uint32_t>(v.size());
    for (int i = 0; i < extra; ++i) v.push_back({0.1f * i, 0.6f, 0.1f});
    // A fan of n vertices has n - 2 triangles: 4 extra vertices add 2, while 1 or 2 add vertices
    // that no triangle uses.
    for (int i = 0; i + 2 < extra; ++i)
      for (std::uint32_t x : {base, base + i + 1, base + i + 2}) idx.push_back(x);
  }
  // The triangles go first, because the mesh may hold a larger fan from before, whose indices
  // would point past the end of a shorter vertex list.
  m.SetTriangles({});
  m.SetVertices(v);
  m.SetTriangles(idx);
}

TEST(MeshBatcher, MergesEveryMaterialOfAShaderPerCell) {
  Grid g(32);  // 1024 blocks from 0 to 32: one cell of 64 around the origin
  MeshBatcher b;
  b.Update(RenderData::Get());
  ASSERT_EQ(b.Items().size(), 1u);
  EXPECT_EQ(b.Stats().mergedRenderers, 1024);
  EXPECT_EQ(b.Items()[0].merged->indices.size(), 1024u * g.MeshOf(0).IndexCount());
  EXPECT_EQ(b.Stats().triangles, 1024 * static_cast<int>(g.MeshOf(0).IndexCount() / 3));

  // Another colour joins the same chunk, its colour per vertex; another
  // shader or blending gets a chunk of its own.
  g.RendererOf(0).SetSharedMaterial(Material::Create({0, 1, 0, 1}));
  // A different shader cannot share a draw with the rest, whatever its colour.
  g.RendererOf(1).SetSharedMaterial(Material::Create({0, 0, 1, 1}, "water"));
  // An alpha below 1 makes this one blended, the third chunk next to the opaque and the water one.
  g.RendererOf(2).SetSharedMaterial(Material::Create({1, 0, 0, 0.5f}));
  b.Update(RenderData::Get());
  ASSERT_EQ(b.Items().size(), 3u);
  EXPECT_EQ(DrawnTriangles(b), ExpectedTriangles(g));
  int blended = 0, water = 0;
  for (const DrawItem& it : b.Items()) {
    blended += it.blend;
    water += it.shader == "water";
    // The colours are in the vertices, so the item's own colour is white and leaves them
    // unchanged.
    EXPECT_EQ(it.color, Vec4(1));
  }
  EXPECT_EQ(blended, 1);
  EXPECT_EQ(water, 1);
}

TEST(MeshBatcher, CellsAreCentredOnTheOrigin) {
  struct Case {
    float cellSize;
    std::size_t chunks;
  };
  // Blocks at 0.5 to 31.5: cells of 16 split at 8 and 24, of 64 at 32.
  for (Case c : {Case{16, 9}, Case{64, 1}}) {
    Grid g(32);
    BatchSettings s;
    s.cellSize = c.cellSize;
    MeshBatcher b(s);
    b.Update(RenderData::Get());
    // With cells of 16 the blocks fall into three columns, up to 8, 8 to 24 and from 24, and as
    // many rows: 9 chunks. A cell of 64 reaches from -32 to 32 and holds them all.
    EXPECT_EQ(b.Items().size(), c.chunks) << c.cellSize;
  }
}

TEST(MeshBatcher, UnchangedFrameRewritesNothing) {
  Grid g(20);
  MeshBatcher b;
  b.Update(RenderData::Get());
  EXPECT_EQ(b.Stats().chunksRebuilt, 1);
  // Takes the place of an upload; otherwise the first build would still count as dirty below.
  b.Items()[0].merged->ClearDirty();
  auto version = b.Items()[0].merged->version;
  b.Update(RenderData::Get());
  EXPECT_EQ(b.Stats().chunksRebuilt, 0);
  EXPECT_EQ(b.Stats().chunksPatched, 0);
  EXPECT_EQ(b.Items()[0].merged->version, version);
  EXPECT_TRUE(b.Items()[0].merged->dirtyVertices.Empty());
}

TEST(MeshBatcher, EditedBlockIsPatchedInWorldSpaceInTheFrameItChanges) {
  struct Case {
    const char* name;
    int extra;  // vertices added by the re-mesh (triangles dropped when negative)
  };
  for (Case c : {Case{"pressed flat", 0}, Case{"fewer triangles", -4},
                 Case{"a few more vertices", 4}, Case{"outgrows its slot", 40}}) {
    Grid g(20);
    MeshBatcher b;
    b.Update(RenderData::Get());
    // A copy of the shared pointer, so that a later comparison shows whether the batcher kept this
    // chunk or made a new one.
    const auto chunk = b.Items()[0].merged;
    chunk->ClearDirty();
    Mesh& m = g.MeshOf(7);
    // The vertex count and the triangles stay as they are; just the positions change.
    if (c.extra == 0) {
      std::vector<Vec3> v = m.Vertices();
      for (Vec3& p : v) p.y *= 0.5f;
      m.SetVertices(v);
    } else {
      Remesh(m, c.extra);
    }
    b.Update(RenderData::Get());
    // Never drawn alone, never a rebuild: the chunk's own dirty spans.
    ASSERT_EQ(b.Items().size(), 1u) << c.name;
    EXPECT_EQ(b.Items()[0].merged, chunk) << c.name;
    EXPECT_EQ(b.Stats().singleRenderers, 0) << c.name;
    EXPECT_EQ(b.Stats().chunksPatched, 1) << c.name;
    EXPECT_EQ(b.Stats().chunksRebuilt, 0) << c.name;
    // Also catches old triangles left in the member's slot after it shrank or moved.
    EXPECT_EQ(DrawnTriangles(b), ExpectedTriangles(g)) << c.name;
    GeometryView view = ViewOf(chunk);
    ASSERT_EQ(view.DirtyVertexSpans().size(), 1u) << c.name;
    // The changed span may be little more than the edited member: for a box of 24 vertices fewer
    // than 64, where the chunk holds 400 boxes.
    EXPECT_LT(view.DirtyVertexSpans()[0].Count(), 2 * (m.VertexCount() + 8)) << c.name;
  }
}

// Vertex bytes a partial upload of `g` sends: positions, normals, colours.
std::size_t DirtyVertexBytes(const std::shared_ptr<OwnedGeometry>& g) {
  // Adds up the spans separately, so the clean vertices between two edits are not counted.
  std::size_t bytes = 0;
  for (IndexRange r : ViewOf(g).DirtyVertexSpans())
    bytes += r.Count() * (2 * sizeof(Vec3) + sizeof(Vec4));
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
    // Nothing has been cleared yet, so the whole chunk is dirty and this is the size of all 256
    // members.
    std::size_t all = DirtyVertexBytes(chunk);
    chunk->ClearDirty();
    for (int i : c.edited) {
      Mesh& m = g.MeshOf(i);
      std::vector<Vec3> v = m.Vertices();
      for (Vec3& p : v) p.y *= 0.5f;
      m.SetVertices(v);
    }
    b.Update(RenderData::Get());
    EXPECT_EQ(b.Stats().chunksPatched, 1);
    // The members are equal in size, so each edit must cost 1/256 of the whole. Multiplying both
    // sides keeps the check in whole numbers.
    EXPECT_EQ(DirtyVertexBytes(chunk) * 256, all * c.edited.size());
    // In the last case 130 and 131 are neighbours and join, so four edits give three spans.
    EXPECT_EQ(ViewOf(chunk).DirtyVertexSpans().size(), c.spans);
    EXPECT_TRUE(chunk->dirtyIndices.Empty());  // the triangles held
  }
}

TEST(MeshBatcher, MoversShareOneChunkAndRejoinTheirCellWhenStill) {
  Grid g(4);
  BatchSettings s;
  // Three updates without a move bring a block back into its cell's chunk.
  s.stillFramesToMerge = 3;
  MeshBatcher b(s);
  b.Update(RenderData::Get());
  ASSERT_EQ(b.Items().size(), 1u);
  for (int frame = 1; frame <= 5; ++frame) {
    // Both blocks get a new position in each frame, so their still count never reaches the three
    // needed.
    g.blocks[5]->Tf().SetPosition({2, 3.0f + frame, 2});
    g.blocks[9]->Tf().SetPosition({frame, 3, 2});
    b.Update(RenderData::Get());
    EXPECT_EQ(b.Items().size(), 2u);  // the still ones and the moving ones
    EXPECT_EQ(b.Stats().movingRenderers, 2);
    EXPECT_EQ(b.Stats().singleRenderers, 0);
    EXPECT_EQ(DrawnTriangles(b), ExpectedTriangles(g));
  }
  // Exactly the number of still frames set above, so the last of these updates merges both blocks
  // again.
  for (int i = 0; i < 3; ++i) b.Update(RenderData::Get());
  EXPECT_EQ(b.Stats().movingRenderers, 0);
  EXPECT_EQ(b.Items().size(), 1u);
  EXPECT_EQ(DrawnTriangles(b), ExpectedTriangles(g));
}

TEST(MeshBatcher, LargeMeshIsDrawnAloneWithItsColour) {
  Grid g(2);
  Object* o = g.world.CreateObject("Hill");
  o->AddComponent<MeshFilter>()->SetMesh(MakePlaneMesh(80));  // 81 x 81 vertices
  o->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create({0, 1, 0, 1}));
  MeshBatcher b;
  b.Update(RenderData::Get());
  ASSERT_EQ(b.Items().size(), 2u);
  // The lone mesh comes after the chunk in the item list.
  const DrawItem& single = b.Items().back();
  ASSERT_TRUE(single.mesh);
  // Its vertices are not rewritten, so the material's colour travels with the item, unlike the
  // white of a merged one.
  EXPECT_EQ(single.color, Vec4(0, 1, 0, 1));
  EXPECT_EQ(b.Stats().singleRenderers, 1);
}

TEST(MeshBatcher, DestroyedAndDisabledRenderersLeave) {
  Grid g(4);
  MeshBatcher b;
  b.Update(RenderData::Get());
  g.RendererOf(0).SetEnabled(false);
  g.world.Destroy(g.blocks[1]);
  // The tick completes the destruction before the batcher looks again.
  g.world.Tick(1.0 / 60);
  // Keeps ExpectedTriangles from following a pointer to the destroyed block.
  g.blocks[1] = nullptr;
  b.Update(RenderData::Get());
  EXPECT_EQ(b.Stats().mergedRenderers, 14);
  // 16 blocks less one disabled and one destroyed. The index count is taken from block 2, since
  // block 1 can no longer be read.
  EXPECT_EQ(b.Items()[0].merged->indices.size(), 14u * g.MeshOf(2).IndexCount());
  EXPECT_EQ(DrawnTriangles(b), ExpectedTriangles(g));
}

TEST(MeshBatcher, ChunkMostlyDeadRoomIsLaidAnew) {
  Grid g(30);  // 900 blocks of 24 vertices
  MeshBatcher b;
  b.Update(RenderData::Get());
  std::size_t before = b.Items()[0].merged->positions.size();
  // Leaves 100 of the 900 blocks, so most of the chunk's room belongs to members that are gone.
  for (std::size_t i = 100; i < g.blocks.size(); ++i)
    g.RendererOf(static_cast<int>(i)).SetEnabled(false);
  b.Update(RenderData::Get());
  EXPECT_EQ(b.Stats().chunksRebuilt, 1);
  // A ninth of the blocks remain. Asking for less than an eighth of the old size proves the room
  // was given back, yet allows the new layout a little spare.
  EXPECT_LT(b.Items()[0].merged->positions.size() * 8, before);
  EXPECT_EQ(DrawnTriangles(b), ExpectedTriangles(g));
}

// Edits, moves, colour changes and leaves in a seeded order: what the chunks
// draw is always what the renderers show.
TEST(MeshBatcher, ManyEditsKeepTheChunksExact) {
  Grid g(12);
  BatchSettings s;
  // Short enough for moved blocks to settle back into their cells during the run, so joining is
  // exercised as well as leaving.
  s.stillFramesToMerge = 2;
  MeshBatcher b(s);
  // A fixed seed gives the same edits in each run, so a failing frame can be reproduced.
  std::mt19937 rng(5);
  auto other = Material::Create({0.2f, 0.9f, 0.2f, 1});
  for (int frame = 0; frame < 60; ++frame) {
    // Up to six edits fall between two updates and may hit the same block, so the batcher has to
    // cope with combined changes.
    for (int e = 0; e < 6; ++e) {
      int i = static_cast<int>(rng() % g.blocks.size());
      switch (rng() % 5) {
        case 0:
          Remesh(g.MeshOf(i), static_cast<int>(rng() % 30));
          break;
        case 1:
          // Drops 0 to 4 triangles; with 0 the block goes back to a plain box, losing any fan it
          // had.
          Remesh(g.MeshOf(i), -static_cast<int>(rng() % 5));
          break;
        case 2:
          g.blocks[i]->Tf().SetPosition({float(rng() % 12), 2, float(rng() % 12)});
          break;
        case 3:
          g.RendererOf(i).SetSharedMaterial(other);
          break;
        case 4:
          // Toggles, so blocks leave and later return, perhaps re-meshed or moved while they were
          // disabled.
          g.RendererOf(i).SetEnabled(!g.RendererOf(i).Enabled());
          break;
      }
    }
    b.Update(RenderData::Get());
    // Stops at the first wrong frame, since later frames build on the same chunks and would fail
    // as a consequence.
    ASSERT_EQ(DrawnTriangles(b), ExpectedTriangles(g)) << "frame " << frame;
    // No edit here may push a block out of the chunks into a draw of its own.
    EXPECT_EQ(b.Stats().singleRenderers, 0);
  }
}

}  // namespace
}  // namespace plat
