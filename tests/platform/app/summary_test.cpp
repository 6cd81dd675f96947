/*
 * Checks that summary fields belong to the world that was current when they were added, and that a
 * line lists them by order number.
 */
#include <nlohmann/json.hpp>

#include "platform/app/summary.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"

namespace {
using namespace plat;

TEST(Summary, FieldsAddedInAWorldStayInIt) {
  World a;
  int frames = 3;
  // The lambda holds `frames` by reference, so the line shows the later 5 and not 3.
  Summary::AddField(
      "frames", [&] { return Json(frames); }, 0);
  Summary::AddField(
      "late", [] { return Json("x"); }, 200);
  Summary::AddField("none", [] { return Json(); });  // computes null: left out
  frames = 5;                                        // computed when the line is written
  const std::string inA = Summary::Line();
  EXPECT_NE(inA.find("\"frames\":5"), std::string::npos) << inA;
  EXPECT_LT(inA.find("\"frames\""), inA.find("\"late\"")) << "by order";
  EXPECT_EQ(inA.find("\"none\""), std::string::npos) << inA;
  {
    // b is the current world until its scope ends; then a is current again with its fields
    // untouched.
    World b;
    EXPECT_EQ(Summary::Line().find("\"frames\""), std::string::npos) << "b never saw a's field";
    Summary::AddField(
        "frames", [] { return Json(9); }, 0);
    EXPECT_NE(Summary::Line().find("\"frames\":9"), std::string::npos);
  }
  EXPECT_EQ(Summary::Line(), inA) << "b's field went with b";
  Summary::RemoveField("late");
  EXPECT_EQ(Summary::Line().find("\"late\""), std::string::npos);
}

}  // namespace
