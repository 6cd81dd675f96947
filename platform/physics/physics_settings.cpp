/*
 * Holds which layers collide, the gravity and whether queries hit triggers, loaded from the
 * project's asset or left at defaults. Setters that accept a change raise version_, so a reader
 * can notice edits by comparing numbers.
 */
#include "platform/physics/physics_settings.h"

#include <filesystem>

#include "platform/core/log.h"
#include "platform/core/type_builder.h"

namespace plat {

namespace {
bool ValidLayer(int l) {
  return l >= 0 && l < PhysicsSettings::kLayerCount;
}
}  // namespace

PhysicsSettings::PhysicsSettings() {
  // All bits set: every layer collides with every other and with itself until a pair is turned
  // off.
  masks_.fill(~0u);
}

std::shared_ptr<PhysicsSettings> PhysicsSettings::LoadProject() {
  std::error_code ec;
  // With an error code, a failed existence check counts as no file and leads to the defaults.
  if (std::filesystem::exists(AssetDatabase::Resolve(kPath), ec)) {
    try {
      return AssetDatabase::Load<PhysicsSettings>(kPath);
    } catch (const std::exception& e) {
      Log::Errorf("physics settings: {}; using the defaults", e.what());
    }
  }
  return std::make_shared<PhysicsSettings>();
}

bool PhysicsSettings::LayersCollide(int a, int b) const {
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  return (masks_[a] >> b) & 1u;
}

// Both masks change together, so the order of the layers does not matter: layers 2 and 5 change
// bit 5 of mask 2 and bit 2 of mask 5.
void PhysicsSettings::SetLayersCollide(int a, int b, bool collide) {
  if (!ValidLayer(a) || !ValidLayer(b)) {
    Log::Errorf("physics settings: layers {} and {} refused (layers are 0 to 31)", a, b);
    return;
  }
  if (collide) {
    masks_[a] |= 1u << b;
    masks_[b] |= 1u << a;
  } else {
    masks_[a] &= ~(1u << b);
    masks_[b] &= ~(1u << a);
  }
  ++version_;
}

std::uint32_t PhysicsSettings::CollisionMask(int layer) const {
  return ValidLayer(layer) ? masks_[layer] : 0;
}

void PhysicsSettings::SetQueriesHitTriggers(bool hit) {
  queriesHitTriggers_ = hit;
  ++version_;
}

void PhysicsSettings::SetGravity(Vec3 g) {
  if (!IsFinite(g)) {
    Log::Error("physics settings: non-finite gravity refused");
    return;
  }
  gravity_ = g;
  ++version_;
}

std::vector<std::vector<int>> PhysicsSettings::IgnoredLayerPairs() const {
  std::vector<std::vector<int>> out;
  // Starting b at a lists each pair once, lower layer first, and includes a layer that ignores
  // itself.
  for (int a = 0; a < kLayerCount; ++a)
    for (int b = a; b < kLayerCount; ++b)
      if (!LayersCollide(a, b)) out.push_back({a, b});
  return out;
}

void PhysicsSettings::SetIgnoredLayerPairs(std::vector<std::vector<int>> pairs) {
  // The whole list is checked before the masks are reset, so a bad pair throws with the old
  // settings intact.
  for (const auto& p : pairs)
    if (p.size() != 2 || !ValidLayer(p[0]) || !ValidLayer(p[1]))
      throw FieldError("a layer pair is two layers from 0 to 31");
  masks_.fill(~0u);
  for (const auto& p : pairs) SetLayersCollide(p[0], p[1], false);
  // An empty list also resets the masks, yet makes no SetLayersCollide call to raise the version.
  ++version_;
}

void PhysicsSettings::Declare(TypeBuilder<PhysicsSettings>& t) {
  t.Property("ignoredLayerPairs", &PhysicsSettings::IgnoredLayerPairs,
             &PhysicsSettings::SetIgnoredLayerPairs)
      .Range(0, 31);
  t.Property("queriesHitTriggers", &PhysicsSettings::QueriesHitTriggers,
             &PhysicsSettings::SetQueriesHitTriggers);
  t.Property("gravity", &PhysicsSettings::Gravity, &PhysicsSettings::SetGravity).Range(-1000, 1000);
}

PLAT_REGISTER(PhysicsSettings);

}  // namespace plat
