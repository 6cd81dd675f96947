/*
 * Pins the curl settings at three levels: the values of a freshly constructed object, the field
 * list the type registry reports, and what the asset database loads from settings/curl.json. Only
 * the last check creates a World, and it does so before it asks for the asset.
 */
#include "game/curl/curl_mesh_generator_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"

namespace curl_test {
namespace {

using tulvane::brindle::CurlMeshGeneratorSettings;

TEST(CurlMeshGeneratorSettings, DefaultsAreTheRingAndSpeedTunables) {
  CurlMeshGeneratorSettings s;
  EXPECT_TRUE(s.IsVertexGizmosVisible());
  EXPECT_FLOAT_EQ(s.AngleBetweenSegments(), 15);
  EXPECT_FLOAT_EQ(s.ThetaChangeSpeed(), 360);
  // The radius grows by this much per degree, so a full turn adds 360 / 1800 = 0.2 to the radius
  // offset.
  EXPECT_FLOAT_EQ(s.RadiusDividedByTheta(), 1.0f / 1800);
  EXPECT_EQ(s.RotationAxis(), plat::Vec3(-1, 0, 0));
  EXPECT_FLOAT_EQ(s.RadiusOffset(), 0.2f);
  EXPECT_FLOAT_EQ(s.UVMultiplierY(), 1);
  EXPECT_FLOAT_EQ(s.UnrollSpeedRatio(), 0.9f);
}

TEST(CurlMeshGeneratorSettings, FieldsAreDeclaredInOrder) {
  const plat::TypeInfo* t = plat::Registry::Find("CurlMeshGeneratorSettings");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->kind, plat::TypeKind::Asset);
  std::vector<std::string> names;
  for (const auto* f : t->AllFields()) names.push_back(f->name);
  // Comparing whole vectors makes a missing, extra, renamed or reordered field fail alike.
  EXPECT_EQ(names, (std::vector<std::string>{
                       "startingEulerAngles", "width", "thickness", "isVertexGizmosVisible",
                       "angleBetweenSegments", "thetaChangeSpeed", "radiusDividedByTheta",
                       "rotationAxis", "radiusOffset", "uvMultiplierY", "unrollSpeedRatio"}));
}

TEST(CurlMeshGeneratorSettings, TheGamesFileGivesAPlowWideThinBand) {
  plat::World w;
  auto s = plat::AssetDatabase::Load<CurlMeshGeneratorSettings>("settings/curl.json");
  ASSERT_NE(s, nullptr);
  EXPECT_NEAR(s->Width(), 0.8f, 0.2f);
  EXPECT_GT(s->Thickness(), 0);
  // With the offset of 0.2 checked below, the thickness has to stay under 0.1.
  EXPECT_LT(s->Thickness(), 0.5f * s->RadiusOffset()) << "the band must fit inside the first turn";
  EXPECT_FLOAT_EQ(s->AngleBetweenSegments(), 15);
  EXPECT_FLOAT_EQ(s->RadiusOffset(), 0.2f);
}

}  // namespace
}  // namespace curl_test
