#pragma once
// Project-wide physics settings: which layers collide, whether queries hit
// triggers, gravity. Read from assets/settings/physics.json when present:
//   {"asset":"PhysicsSettings","fields":{"ignoredLayerPairs":[[8,9]],
//    "queriesHitTriggers":false,"gravity":[0,-9.81,0]}}

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/math.h"

namespace plat {

class PhysicsSettings : public Asset {
  PLAT_ASSET(PhysicsSettings, Asset)

 public:
  static constexpr const char* kPath = "settings/physics.json";
  static constexpr int kLayerCount = 32;

  PhysicsSettings();

  // The file's settings if it exists, else the defaults (everything
  // collides, queries hit triggers). A broken file is reported and the
  // defaults are used.
  static std::shared_ptr<PhysicsSettings> LoadProject();

  bool LayersCollide(int a, int b) const;
  // Symmetric. Layers outside 0..31 are refused.
  void SetLayersCollide(int a, int b, bool collide);
  // Bit j set: layer `layer` collides with layer j.
  std::uint32_t CollisionMask(int layer) const;

  bool QueriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool hit);
  Vec3 Gravity() const { return gravity_; }
  void SetGravity(Vec3 g);

  // Pairs of layers that do not collide, each pair once (the file form).
  std::vector<std::vector<int>> IgnoredLayerPairs() const;
  void SetIgnoredLayerPairs(std::vector<std::vector<int>> pairs);

  // Changes with every edit, so the simulation can pick them up.
  std::uint64_t Version() const { return version_; }

  static void Declare(TypeBuilder<PhysicsSettings>& t);

 private:
  std::array<std::uint32_t, kLayerCount> masks_;
  bool queriesHitTriggers_ = true;
  Vec3 gravity_{0, -9.81f, 0};
  std::uint64_t version_ = 0;
};

}  // namespace plat
