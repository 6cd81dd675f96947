/*
 * Destroys one object and checks that its reference reads false before the next tick and the world
 * is empty after it.
 */
#include <gtest/gtest.h>

#include "platform/core/world.h"

namespace {
using namespace plat;

TEST(WorldSmoke, CreatesAndDestroysObjects) {
  World w;
  Object* a = w.CreateObject("A");
  Ref<Object> ref(a);
  EXPECT_TRUE(ref);
  w.Destroy(a);
  EXPECT_FALSE(ref);
  w.Tick(1.0 / 60);
  EXPECT_EQ(w.ObjectCount(), 0u);
}
}  // namespace
