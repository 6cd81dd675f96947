#pragma once
// A fresh preference store in memory and a world for each test.

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/prefs/prefs.h"

namespace prefs_test {

class PrefsTest : public testing::Test {
 protected:
  void SetUp() override { plat::Prefs::UseMemory(); }
  void TearDown() override { plat::Prefs::UseMemory(); }
  plat::World world_;
};

}  // namespace prefs_test
