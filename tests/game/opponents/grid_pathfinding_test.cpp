#include <gtest/gtest.h>

#include <cmath>

#include "game/opponents/grid/grid.h"
#include "game/opponents/grid/heap.h"
#include "game/opponents/grid/path.h"
#include "game/opponents/grid/path_request_manager.h"
#include "game/opponents/grid/pathfinding.h"
#include "game/opponents/grid/unit.h"
#include "platform/core/log_capture.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"

namespace opponents_test {
namespace {
using namespace plat;
using namespace tulvane::brindle;

constexpr int kFloor = 7;
constexpr int kMud = 3;

// A 10 x 10 grid of unit cells centred on `origin`, its floor made of one box
// per free cell, a little smaller than the cell (a hole is an obstacle), with a pathfinder beside
// it.
class GridPaths : public ::testing::Test {
 protected:
  void Lay(std::vector<std::string> rows, Vec3 origin = Vec3(0)) {
    // rows[0] is the top (largest z); '#' a hole, '~' mud, '.' floor.
    origin_ = origin;
    for (int row = 0; row < 10; ++row)
      for (int x = 0; x < 10; ++x) {
        char c = rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(x)];
        if (c == '#') continue;
        Object* o = w.CreateObject("Cell");
        o->SetLayer(c == '~' ? kMud : kFloor);
        o->Tf().SetPosition(Centre(x, 9 - row) + Vec3(0, -0.5f, 0));
        // A little smaller than the cell, so a hole's sphere reaches no box.
        o->AddComponent<BoxCollider>()->SetSize({0.8f, 1, 0.8f});
      }
    // Inactive while it is configured: the grid samples when it wakes.
    Object* p = w.CreateObject("Pathfinder");
    p->SetActive(false);
    p->Tf().SetPosition(origin);
    grid = p->AddComponent<Grid>();
    grid->gridWorldSize = {10, 10};
    grid->nodeRadius = 0.5f;
    grid->walkableRegions = {{1 << kFloor, 0}, {1 << kMud, 60}};
    pathfinding = p->AddComponent<Pathfinding>();
    manager = p->AddComponent<PathRequestManager>();
    p->SetActive(true);
    Frame();  // the grid samples before its first frame
  }
  Vec3 Centre(int x, int y) const { return origin_ + Vec3(x - 4.5f, 0, y - 4.5f); }

  PathResult Find(Vec3 from, Vec3 to) {
    PathResult out;
    pathfinding->FindPath({from, to, {}}, [&](PathResult r) { out = std::move(r); });
    return out;
  }
  // The cells of the last search from `from` to `to`, goal first.
  std::vector<Node*> Route(Vec3 from, Vec3 to) {
    std::vector<Node*> out;
    Node* start = grid->NodeFromWorldPoint(from);
    for (Node* n = grid->NodeFromWorldPoint(to); n && n != start && out.size() < 200; n = n->parent)
      out.push_back(n);
    return out;
  }
  void Frame() {
    Input::BeginFrame(1.0f / 60);
    w.Tick(1.0 / 60);
  }
  void TearDown() override { EXPECT_EQ(w.ErrorCount(), 0) << "an error was raised in a callback"; }

  World w;
  Vec3 origin_{0};
  Grid* grid = nullptr;
  Pathfinding* pathfinding = nullptr;
  PathRequestManager* manager = nullptr;
};

const std::vector<std::string> kOpen(10, "..........");
const std::vector<std::string> kWall = {"..........", "..........", "....#.....", "....#.....",
                                        "....#.....", "....#.....", "....#.....", "....#.....",
                                        "....#.....", "....#....."};

TEST_F(GridPaths, AStraightRowGivesOneWaypointNextToTheGoal) {
  Lay(kOpen);
  PathResult r = Find(Centre(1, 2), Centre(6, 2));
  ASSERT_TRUE(r.success);
  ASSERT_EQ(r.path.size(), 1u);
  EXPECT_FLOAT_EQ(r.path[0].x, Centre(5, 2).x);
  EXPECT_FLOAT_EQ(r.path[0].z, Centre(5, 2).z);
}

TEST_F(GridPaths, APathGoesRoundAnObstacle) {
  Lay(kWall);
  PathResult r = Find(Centre(1, 0), Centre(8, 0));
  ASSERT_TRUE(r.success);
  for (Vec3 p : r.path) EXPECT_TRUE(grid->NodeFromWorldPoint(p)->walkable);
  // The searched route (the goal's parent chain) steps round the top of the
  // wall, which runs from y 0 to 7 at x 4, on walkable cells only.
  std::vector<Node*> route = Route(Centre(1, 0), Centre(8, 0));
  ASSERT_FALSE(route.empty());
  bool over = false;
  for (Node* n : route) {
    EXPECT_TRUE(n->walkable) << n->gridX << "," << n->gridY;
    over = over || (n->gridX == 4 && n->gridY >= 8);
  }
  EXPECT_TRUE(over);
  // Seven straight steps would cost 70; the detour climbs eight rows and back.
  EXPECT_GT(grid->NodeFromWorldPoint(Centre(8, 0))->gCost, 2 * 70);
}

TEST_F(GridPaths, MudCostsItsPenaltySoPathsGoRound) {
  std::vector<std::string> rows = kOpen;
  // Wading through costs 70 + 60; round the band's top (y 3) about 110.
  for (int row = 6; row < 10; ++row) rows[static_cast<std::size_t>(row)][4] = '~';
  Lay(rows);
  EXPECT_EQ(grid->NodeFromWorldPoint(Centre(4, 0))->movementPenalty, 60);
  EXPECT_TRUE(grid->NodeFromWorldPoint(Centre(4, 0))->walkable);
  ASSERT_TRUE(Find(Centre(1, 0), Centre(8, 0)).success);
  for (Node* n : Route(Centre(1, 0), Centre(8, 0)))
    EXPECT_EQ(n->movementPenalty, 0)
        << "the path waded through the mud at " << n->gridX << "," << n->gridY;
}

TEST_F(GridPaths, NoPathAndUnwalkableEndsFailInTheNextFrame) {
  std::vector<std::string> rows = kWall;
  rows[0][4] = '#';
  rows[1][4] = '#';  // the wall now runs right across
  Lay(rows);
  int calls = 0;
  bool success = true;
  auto cb = [&](const std::vector<Vec3>& path, bool ok) {
    ++calls;
    success = ok;
    EXPECT_TRUE(path.empty());
  };
  PathRequestManager::RequestPath(w, {Centre(1, 0), Centre(8, 0), cb});
  EXPECT_EQ(calls, 0);  // not inside the request
  Frame();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(success);
  PathRequestManager::RequestPath(w, {Centre(4, 3), Centre(8, 0), cb});  // starts in the wall
  Frame();
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(success);
}

TEST_F(GridPaths, AnAdjacentGoalGivesNoWaypoint) {
  Lay(kOpen);
  EXPECT_FALSE(Find(Centre(2, 2), Centre(3, 3)).success);
  EXPECT_FALSE(Find(Centre(2, 2), Centre(2, 2)).success);
}

TEST_F(GridPaths, TheGridMeasuresFromItsOwnPosition) {
  Lay(kWall, Vec3(100, 0, 50));
  Node* n = grid->NodeFromWorldPoint(Centre(2, 3));
  EXPECT_EQ(n->gridX, 2);
  EXPECT_EQ(n->gridY, 3);
  EXPECT_FALSE(grid->NodeFromWorldPoint(Centre(4, 3))->walkable);
  // Outside the area: the border cell.
  EXPECT_EQ(grid->NodeFromWorldPoint(Centre(-20, 3))->gridX, 0);
  EXPECT_TRUE(Find(Centre(1, 0), Centre(8, 0)).success);
}

TEST_F(GridPaths, TheRebuildEverySecondReusesItsNodes) {
  Lay(kOpen);
  Node* first = grid->At(3, 3);
  for (int i = 0; i < 200; ++i) Frame();
  EXPECT_EQ(grid->At(3, 3), first);
  EXPECT_EQ(grid->Allocations(), 1);
}

TEST(GridHeap, TheLowestCostComesFirstAndTiesGoToTheLowerHeuristic) {
  std::vector<Node> nodes(6);
  int costs[][2] = {{30, 10}, {20, 20}, {20, 5}, {50, 0}, {10, 40}, {5, 5}};
  Heap<Node> heap(6);
  for (int i = 0; i < 6; ++i) {
    nodes[static_cast<std::size_t>(i)].gCost = costs[i][0];
    nodes[static_cast<std::size_t>(i)].hCost = costs[i][1];
    heap.Add(&nodes[static_cast<std::size_t>(i)]);
  }
  EXPECT_TRUE(heap.Contains(&nodes[3]));
  nodes[3].gCost = 1;  // its rank rises
  heap.UpdateItem(&nodes[3]);
  std::vector<Node*> order;
  while (heap.Count()) order.push_back(heap.RemoveFirst());
  EXPECT_EQ(order,
            (std::vector<Node*>{&nodes[3], &nodes[5], &nodes[2], &nodes[0], &nodes[1], &nodes[4]}));
}

TEST(GridPath, DuplicateWaypointsKeepFiniteBoundaries) {
  Path p({{0, 0, 5}, {0, 0, 5}, {5, 0, 5}}, {0, 0, 0}, 1, 2);
  for (const Line& l : p.turnBoundaries) {
    EXPECT_TRUE(std::isfinite(l.gradient));
    EXPECT_TRUE(std::isfinite(l.y_intercept));
  }
  EXPECT_EQ(p.finishLineIndex, 2);
  EXPECT_EQ(p.slowDownIndex, 2);  // 5 from the end is past the stopping distance
}

TEST_F(GridPaths, AUnitFollowsToTheFinishLineAndStops) {
  Lay(kWall);
  Object* target = w.CreateObject("Target");
  target->Tf().SetPosition(Centre(8, 0));
  Object* o = w.CreateObject("Unit");
  o->Tf().SetPosition(Centre(1, 0));
  auto* unit = o->AddComponent<Unit>();
  unit->target = target;
  unit->speed = 4;
  unit->turnDst = 0.5f;
  unit->stoppingDst = 1;
  LogCapture log;
  bool followed = false;
  int i = 0;
  for (; i < 60 * 15; ++i) {
    Frame();
    followed = followed || unit->IsFollowing();
    if (followed && !unit->IsFollowing()) break;
  }
  ASSERT_TRUE(followed);
  EXPECT_FALSE(unit->IsFollowing()) << "the follow never ended";
  Vec3 at = o->Tf().Position();
  EXPECT_LT(glm::distance(Vec2(at.x, at.z), Vec2(Centre(7, 0).x, Centre(7, 0).z)), 1.5f);
  EXPECT_TRUE(grid->NodeFromWorldPoint(at)->walkable);
  // The distance lines are debug output, four spaces between the numbers.
  auto debug = log.Messages(LogLevel::kDebug);
  ASSERT_FALSE(debug.empty());
  EXPECT_NE(debug[0].find("    0.25"), std::string::npos) << debug[0];
  EXPECT_TRUE(log.Messages(LogLevel::kInfo).empty());
}

}  // namespace
}  // namespace opponents_test
