/*
 * Runs circle scrapers over destructible terrain, frame by frame, and checks which blocks lose
 * area. Trigger contacts add terrains to a scraper's list and take them off again, and a scrape
 * clips each listed terrain with a circle at the scraper's position. The continuous scraper does
 * this when it has moved, and IsRunning tells whether its last scrape removed anything.
 * Terrain-plane X and Y correspond to world X and Z, which the positions and block indices in
 * these tests rely on.
 */
#include <gtest/gtest.h>

#include "game/scraping/circle_scrappers.h"
#include "terrain_fixture.h"

namespace tulvane::brindle::testing {
namespace {

class ScrapperTest : public TerrainTest {
 protected:
  // A scraper on a kinematic body with a small trigger sphere, at world p.
  template <class T = ContinuousCircleScrapper>
  T* MakeScrapper(glm::vec3 p, const char* name = "Scraper") {
    plat::Object* o = world.CreateObject(name);
    o->Tf().SetPosition(p);
    auto* body = o->AddComponent<plat::RigidBody>();
    // Kinematic and without gravity, the body stays where SetPosition puts it, so each test
    // decides alone when the scraper moves.
    body->SetKinematic(true);
    body->SetUseGravity(false);
    auto* sphere = o->AddComponent<plat::SphereCollider>();
    // This radius decides only when contacts begin and end. The circle that is cut out has its own
    // radius, 0.6 by default.
    sphere->SetRadius(0.1f);
    sphere->SetTrigger(true);
    return o->AddComponent<T>();
  }
  // Terrain of 0.25 blocks, its grid corner at the world origin, `size`
  // along world X and Z, 0.5 thick below y = 0.
  DestructibleTerrain* Road(glm::vec2 size, glm::vec2 corner = {0, 0}, const char* name = "Road",
                            float pct = 0.0f) {
    TerrainSetup setup;
    setup.boxSize = {size.x, size.y, 0.5f};
    // Centring the box at half its size puts its lower corner at the terrain's origin. A size of 4
    // then gives 4 / 0.25 = 16 blocks along each axis.
    setup.boxCenter = {size.x / 2, size.y / 2, 0.25f};
    setup.position = {corner.x, 0.0f, corner.y};
    setup.blockSize = 0.25f;
    setup.simplifyEpsilonPercent = pct;
    return MakeTerrain(setup, name);
  }
  static void MoveTo(CircleScrapperBase* s, glm::vec3 p) { s->Tf().SetPosition(p); }
};

TEST_F(ScrapperTest, CirclePolygonStartsAtTheBottomAndRunsClockwise) {
  auto* s = MakeScrapper({0, 0, 0});
  EXPECT_FLOAT_EQ(s->radius, 0.6f);
  s->clipPosition = {2.0f, 3.0f};
  const ClipperLib::Path v = s->GetVertices();
  ASSERT_EQ(v.size(), 10u);
  EXPECT_EQ(v[0], VectorEx::ToVector2i({2.0f, 3.0f - 0.6f}));
  // Ten segments step by 360 / 10 = 36 degrees, and clockwise means downward from the start at
  // -90, so the second point is at -126.
  const float a = (-90.0f - 36.0f) * plat::kDeg2Rad;
  EXPECT_EQ(v[1], VectorEx::ToVector2i({2.0f + 0.6f * std::cos(a), 3.0f + 0.6f * std::sin(a)}));
  EXPECT_LT(v[1].X, v[0].X) << "clockwise with Y up: the second point lies to the left";
  EXPECT_LT(SignedArea(v), 0.0);
  const ClipBounds b = s->GetBounds();
  EXPECT_EQ(b.lowerPoint, glm::vec2(1.4f, 2.4f));
  EXPECT_EQ(b.upperPoint, glm::vec2(2.6f, 3.6f));
  // The circle reaches x = 2.6. A block of size 0.5 centred at 2.8 begins at 2.55 and overlaps it,
  // while one centred at 2.86 begins at 2.61 and does not.
  EXPECT_TRUE(s->CheckBlockOverlapping({2.8f, 3.0f}, 0.5f));
  EXPECT_FALSE(s->CheckBlockOverlapping({2.86f, 3.0f}, 0.5f));
  // With no segments there is no angle step to divide 360 by, so the path has to come out empty.
  s->segmentCount = 0;
  EXPECT_TRUE(s->GetVertices().empty());
}

TEST_F(ScrapperTest, ScrapesWhereItStandsOnTheWorldGround) {
  DestructibleTerrain* t = Road({4, 4}, {10, 20});
  auto* s = MakeScrapper<AwakeCircleScrapper>({10.0f + 1.0f, 0.0f, 20.0f + 3.0f});
  // Registered by hand because this scraper cuts before a trigger contact could have added the
  // terrain.
  s->terrains.emplace_back(t);
  Frames(1);  // its one scrape, before its first frame
  // Terrain-plane (1, 3) is block (4, 12): inside the circle, gone.
  EXPECT_DOUBLE_EQ(SignedArea(t->Block(4, 12)->Polygons()), 0.0);
  // Block (12, 4) is the scraped one with its axes swapped. It must keep its full area, which
  // shows that world Z is used as the plane's Y and not the other way round.
  EXPECT_DOUBLE_EQ(SignedArea(t->Block(12, 4)->Polygons()), 25000.0 * 25000.0);
  EXPECT_FALSE(s->IsRunning()) << "the once-only scraper keeps no result";
  EXPECT_EQ(s->PositionWorldSpace(), glm::vec2(11.0f, 23.0f));
  // Terrain-plane X and Y are world X and Z.
  const plat::Bounds wb = t->Block(12, 4)->Renderer()->WorldBounds();
  // The centre of block 12 lies at 12.5 * 0.25 = 3.125 from the terrain's corner at 10, and that
  // of block 4 at 4.5 * 0.25 = 1.125 from 20.
  EXPECT_NEAR(wb.center.x, 13.125f, 1e-4f);
  EXPECT_NEAR(wb.center.z, 21.125f, 1e-4f);
  EXPECT_LE(wb.Max().y, 1e-5f) << "the slab hangs below its top face";
}

TEST_F(ScrapperTest, EnterAndExitRegisterTerrainsAndWalkingScrapes) {
  DestructibleTerrain* a = Road({4, 4}, {0, 0}, "A");
  DestructibleTerrain* b = Road({4, 4}, {2, 0}, "B");  // overlaps A for x in [2, 4]
  plat::Object* other = world.CreateObject("Post");
  other->Tf().SetPosition({-3, 0, 1});
  other->AddComponent<plat::BoxCollider>()->SetTrigger(true);
  auto* s = MakeScrapper({-3.0f, -0.1f, 1.0f});
  Frames(3);
  EXPECT_FALSE(s->IsInsideDestructibleTerrain()) << "a contact without a terrain changes nothing";
  EXPECT_TRUE(s->terrains.empty());

  MoveTo(s, {1.0f, -0.1f, 1.0f});
  Frames(3);
  ASSERT_EQ(s->terrains.size(), 1u);
  EXPECT_EQ(s->terrains[0], a);
  EXPECT_TRUE(s->IsInsideDestructibleTerrain());

  MoveTo(s, {3.0f, -0.1f, 1.0f});
  Frames(3);
  ASSERT_EQ(s->terrains.size(), 2u);
  // One scrape has to convert the same world point for each terrain: x = 3.1 falls in column 12 of
  // A, which starts at 0, but is 1.1 in B, which starts at 2, so column 4.
  MoveTo(s, {3.1f, -0.1f, 1.0f});
  Frames(1);
  EXPECT_TRUE(s->IsRunning());
  // Both were clipped at world (3.1, 1): A's block (12, 4), B's block (4, 4).
  EXPECT_DOUBLE_EQ(SignedArea(a->Block(12, 4)->Polygons()), 0.0);
  EXPECT_DOUBLE_EQ(SignedArea(b->Block(4, 4)->Polygons()), 0.0);

  Frames(1);
  EXPECT_FALSE(s->IsRunning()) << "standing still: no scrape";
  MoveTo(s, {3.11f, -0.1f, 1.0f});
  Frames(1);
  EXPECT_FALSE(s->IsRunning()) << "over scraped ground nothing shrinks by more than epsilon";
  MoveTo(s, {3.3f, -0.1f, 1.0f});
  Frames(1);
  EXPECT_TRUE(s->IsRunning());

  MoveTo(s, {5.0f, -0.1f, 1.0f});  // left A, still in B
  Frames(3);
  ASSERT_EQ(s->terrains.size(), 1u);
  EXPECT_EQ(s->terrains[0], b);
  // Leaving one of two overlapping terrains must not clear the inside state while the other is
  // still listed.
  EXPECT_TRUE(s->IsInsideDestructibleTerrain());
  MoveTo(s, {9.0f, -0.1f, 1.0f});
  Frames(3);
  EXPECT_TRUE(s->terrains.empty());
  EXPECT_FALSE(s->IsInsideDestructibleTerrain());
  EXPECT_FALSE(s->IsRunning());
}

TEST_F(ScrapperTest, DisabledScrapperStillRegistersAndKeepsItsLastAnswer) {
  DestructibleTerrain* t = Road({4, 4});
  auto* s = MakeScrapper({1.0f, -0.1f, 1.0f});
  Frames(2);
  MoveTo(s, {1.5f, -0.1f, 1.0f});
  Frames(1);
  ASSERT_TRUE(s->IsRunning());
  s->SetEnabled(false);
  MoveTo(s, {2.5f, -0.1f, 1.0f});
  Frames(3);
  EXPECT_TRUE(s->IsRunning()) << "off: no frame step";
  // Block (10, 4) begins at the new position x = 2.5 and lay out of reach from 1.5, where the
  // circle ended at 2.1. It would be gone had the disabled scraper cut.
  EXPECT_DOUBLE_EQ(SignedArea(t->Block(10, 4)->Polygons()), 25000.0 * 25000.0);
  MoveTo(s, {9.0f, -0.1f, 1.0f});
  Frames(3);
  EXPECT_TRUE(s->terrains.empty()) << "contacts reach disabled components";
}

TEST_F(ScrapperTest, TerrainListedTwiceIsClippedTwiceAndTheSecondRemovesNothing) {
  DestructibleTerrain* t = Road({4, 4});
  auto* s = MakeScrapper<AwakeCircleScrapper>({1.0f, 0.0f, 1.0f});
  s->SetEnabled(false);  // no Start: scrape by hand
  plat::Collider* box = t->GetComponent<plat::BoxCollider>();
  s->OnTriggerEnter(*box);
  // Entering does not look for duplicates, so the same terrain gets a second entry.
  s->OnTriggerEnter(*box);
  ASSERT_EQ(s->terrains.size(), 2u);
  // The second entry finds nothing left to remove, yet the answer is true: one clip that shrinks a
  // terrain is enough.
  EXPECT_TRUE(s->Scrape());
  const double area = TerrainArea(*t);
  EXPECT_FALSE(t->ExecuteClip(*s)) << "a third clip at the same place removes nothing";
  EXPECT_DOUBLE_EQ(TerrainArea(*t), area);
  // An exit takes off one entry, not all entries of that terrain, so the scraper still counts as
  // inside.
  s->OnTriggerExit(*box);
  EXPECT_EQ(s->terrains.size(), 1u);
  EXPECT_TRUE(s->IsInsideDestructibleTerrain());
  // No exit is reported by hand for the remaining entry, so the scrape has to cope with a listed
  // terrain that no longer exists.
  world.Destroy(&t->Obj());
  EXPECT_FALSE(s->Scrape()) << "a destroyed terrain is passed over";
}

}  // namespace
}  // namespace tulvane::brindle::testing
