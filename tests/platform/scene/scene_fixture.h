#pragma once
// A throwaway asset folder for scene-file tests, and small components whose
// fields cover every kind of value and reference.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/asset.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/scene/loader.h"

namespace scene_test {

class Part : public plat::Component {
  PLAT_COMPONENT(Part, plat::Component)
 public:
  float speed = 1;
  int count = 0;
  bool flag = false;
  std::string label = "x";
  plat::Vec3 offset{0};
  plat::Ref<plat::Object> target;
  plat::Ref<Part> buddy;
  std::shared_ptr<plat::Template> spawn;
  std::vector<float> weights;
  plat::Object* seenAtCreation = nullptr;
  static void Declare(plat::TypeBuilderFor<Part> auto& t) {
    t.Field("speed", &Part::speed)
        .Field("count", &Part::count)
        .Field("flag", &Part::flag)
        .Field("label", &Part::label)
        .Field("offset", &Part::offset)
        .Field("target", &Part::target)
        .Field("buddy", &Part::buddy)
        .Field("spawn", &Part::spawn)
        .Field("weights", &Part::weights);
  }
  // References are set before creation callbacks run.
  void Awake() override { seenAtCreation = target.Get(); }
};

// A fresh asset folder per test and the world whose assets it holds.
class AssetsDir : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("brindle-scene-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    plat::AssetDatabase::SetRoot(root_.string());
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  void Write(const std::string& rel, const std::string& text) {
    auto p = root_ / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  std::string Path(const std::string& rel) const { return (root_ / rel).string(); }
  plat::World w;
  std::filesystem::path root_;
};

}  // namespace scene_test
