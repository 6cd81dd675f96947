/*
 * Builds rows of score signs and carries a body through them to check placing, colour, scoring and
 * growth. A row is built by its creator's Start, so tests change the creator before the first
 * frame and look at signs after it. Entering a sign sets the score of the body's
 * UnrollScoreController to that sign's number, and entering the last one makes the creator add the
 * next. Most tests move a kinematic walker by hand; the last one plays a whole finish with a real
 * racer.
 */
#include <cmath>

#include "game/outcome/outcome_fixture.h"
#include "platform/app/summary.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/text.h"

namespace outcome_test {
namespace {

class SignRow : public OutcomeFixture {
 protected:
  // A creator at `at` facing world +z; the template's slab is 2 units deep.
  MultiplierSignCreator* Row(Vec3 at = {0, 0, 0}, int count = 10) {
    Object* o = w.CreateObject("Signs");
    o->Tf().SetPosition(at);
    auto* c = o->AddComponent<MultiplierSignCreator>();
    c->multiplierSignTemplate = AssetDatabase::Load<Template>("templates/multiplier_sign.json");
    c->count = count;
    return c;
  }

  static std::vector<MultiplierSign*> Signs(MultiplierSignCreator* c) {
    return c->Obj().GetComponentsInChildren<MultiplierSign>(true);
  }
  // Finds a sign by its number, so tests do not depend on the order of the children. Gives null
  // when the row has no such sign.
  static MultiplierSign* Sign(MultiplierSignCreator* c, int score) {
    for (MultiplierSign* s : Signs(c))
      if (s->score == score) return s;
    return nullptr;
  }
  static Vec4 ColourOf(MultiplierSign* s) {
    return s->Obj().GetComponentInChildren<MeshRenderer>(true)->GetMaterial()->color;
  }

  // A body tagged `tag`, carried by hand into the signs.
  Object* Walker(const char* tag) {
    Object* o = w.CreateObject("Walker");
    o->SetTag(tag);
    auto* rb = o->AddComponent<RigidBody>();
    // A kinematic body is not pulled down by gravity, so it stays exactly where a test puts it.
    rb->SetKinematic(true);
    o->AddComponent<SphereCollider>()->SetRadius(0.2f);
    o->AddComponent<UnrollScoreController>();
    // The start at z = -5 is well before the row at z = 0, so no sign is entered until Into is
    // called.
    o->Tf().SetPosition({0, 0.5f, -5});
    return o;
  }
  // Puts the walker in the middle of sign k and lets physics see it.
  void Into(Object* walker, int k) {
    // Holds for a row at the origin with signs 2 deep: sign 1 has its middle at z = 1 and sign 10
    // at 1 + 2 * 9 = 19.
    walker->Tf().SetPosition({0, 0.5f, 1 + 2.0f * (k - 1)});
    Run(0.1);
  }
};

TEST_F(SignRow, StartBuildsX1ToX10EndToEndJustBelowTheCreator) {
  MultiplierSignCreator* c = Row({0, 0, 5});
  Frame();
  EXPECT_FLOAT_EQ(c->distanceBetweenTemplates, 2);
  EXPECT_EQ(c->activeCount, 10);
  ASSERT_EQ(Signs(c).size(), 10u);
  for (int k = 1; k <= 10; ++k) {
    MultiplierSign* s = Sign(c, k);
    ASSERT_NE(s, nullptr) << k;
    EXPECT_EQ(s->richText->GetText(), "x" + std::to_string(k));
    Vec3 p = s->Tf().Position();
    // Half a slab lies between the creator and the first middle, so x1 sits at 5 + 1 = 6 and x10
    // at 6 + 18 = 24.
    EXPECT_NEAR(p.z, 5 + 1 + 2.0f * (k - 1), 1e-4) << k;
    EXPECT_NEAR(p.y, -0.1f, 1e-5) << k;
    EXPECT_EQ(s->Tf().Parent(), &c->Tf());
    // The hue moves on by 0.05 per sign, from 0.05 for x1 to 0.5 for x10, at full saturation and
    // value.
    Vec3 rgb = HsvToRgb(0.05f * k, 1, 1);
    EXPECT_NEAR(glm::distance(Vec3(ColourOf(s)), rgb), 0, 1e-4) << k;
    EXPECT_FLOAT_EQ(ColourOf(s).w, 1);
  }
  EXPECT_NE(ColourOf(Sign(c, 1)), ColourOf(Sign(c, 2))) << "each sign has its own material";
  EXPECT_NEAR(c->startingPosition.z, 5 + 21, 1e-4) << "where x11 will go";
}

TEST_F(SignRow, TheRowFollowsTheCreatorsAxes) {
  MultiplierSignCreator* c = Row();
  // Turned before the first frame, because the signs are placed when the creator starts.
  c->Tf().SetRotation(Euler(0, 90, 0));  // forward is world +x
  c->count = 2;
  c->downwardTranslationAmount = 0.5f;
  Frame();
  // The spacing is still measured along world z: 2.
  EXPECT_NEAR(glm::distance(Sign(c, 1)->Tf().Position(), Vec3(1, -0.5f, 0)), 0, 1e-4);
  EXPECT_NEAR(glm::distance(Sign(c, 2)->Tf().Position(), Vec3(3, -0.5f, 0)), 0, 1e-4);
  EXPECT_LT(AngleBetween(Sign(c, 2)->Tf().Rotation(), Euler(0, 90, 0)), 0.01f);
}

TEST_F(SignRow, ACountOfZeroBuildsNoSign) {
  MultiplierSignCreator* c = Row({0, 0, 0}, 0);
  Frame();
  EXPECT_EQ(c->activeCount, 0);
  EXPECT_TRUE(Signs(c).empty());
}

TEST_F(SignRow, EnteringTheLastSignAddsOneAndAnEarlierOneAddsNothing) {
  MultiplierSignCreator* c = Row();
  Object* walker = Walker("Player");
  auto* score = walker->GetComponent<UnrollScoreController>();
  Frame();
  EXPECT_FLOAT_EQ(score->Score(), 0);

  // The walker jumps straight to x10, which shows that the score is the number of the sign entered
  // and not a count of signs passed.
  Into(walker, 10);
  EXPECT_FLOAT_EQ(score->Score(), 10);
  ASSERT_EQ(Signs(c).size(), 11u);
  MultiplierSign* x11 = Sign(c, 11);
  ASSERT_NE(x11, nullptr);
  EXPECT_NEAR(x11->Tf().Position().z, 21, 1e-4) << "one sign length past x10";
  EXPECT_EQ(x11->richText->GetText(), "x11");

  // Going back lowers the score from 10 to 5: the latest sign entered counts, not the highest.
  Into(walker, 5);
  EXPECT_FLOAT_EQ(score->Score(), 5);
  EXPECT_EQ(Signs(c).size(), 11u);

  // x11 is the last sign now, so entering it adds x12, and entering that adds x13. That makes 13
  // signs.
  Into(walker, 11);
  Into(walker, 12);
  EXPECT_FLOAT_EQ(score->Score(), 12);
  EXPECT_EQ(Signs(c).size(), 13u);
  EXPECT_EQ(Sign(c, 12)->richText->GetText(), "x12");
}

TEST_F(SignRow, OnlyTheUsersRacerTriggersTheSigns) {
  MultiplierSignCreator* c = Row();
  Object* walker = Walker("Opponent");
  Frame();
  int reached = 0;
  // The listener sits on the last sign, where an accepted entry would both fire the event and
  // lengthen the row.
  Sign(c, 10)->OnMultiplierSignReached.Add([&](int) { ++reached; });
  Into(walker, 10);
  EXPECT_EQ(reached, 0);
  EXPECT_EQ(Signs(c).size(), 10u);
  EXPECT_FLOAT_EQ(walker->GetComponent<UnrollScoreController>()->Score(), 0);
}

TEST_F(SignRow, TheHueComesRoundAgainAfterTwentySigns) {
  MultiplierSignCreator* c = Row({0, 0, 0}, 21);
  Frame();
  // 20 * 0.05 = 1 is a full turn of the hue and so the same as 0; sign 21 gives 1.05, which wraps
  // to 0.05 like sign 1.
  EXPECT_NEAR(glm::distance(Vec3(ColourOf(Sign(c, 20))), Vec3(1, 0, 0)), 0, 1e-3) << "hue 0: red";
  EXPECT_NEAR(glm::distance(ColourOf(Sign(c, 21)), ColourOf(Sign(c, 1))), 0, 1e-3)
      << "hue 0.05 again";
  EXPECT_GT(glm::distance(ColourOf(Sign(c, 21)), ColourOf(Sign(c, 20))), 0.1f);
}

// The whole chain: the user's racer wins at the finish, walks to the unroll
// target and on over the signs while its curl unrolls, and stops when the
// curl is used up; its score is the sign it stopped in.
TEST_F(SignRow, TheWinnersScoreIsTheLastSignItEntered) {
  Road(-5, 3, 10);
  Volume<SuccessColliders>("Finish", {0, 1, 1}, {10, 3, 1});
  Object* target = w.CreateObject("UnrollTarget");
  target->SetTag("UnrollTarget");
  target->Tf().SetPosition({0, 0, 4});
  MultiplierSignCreator* c = Row({0, 0, 5});
  Object* r = Racer();
  // The racer takes its curl in this frame, so the filling has to wait until after it.
  Frame();
  FillCurl(r, 720);
  ASSERT_TRUE(RunUntil([&] { return Sf(r).State() == GameState::Success; }, 2));
  // The racer's controller switches itself off when the curl is used up, which marks the end of
  // the walk.
  ASSERT_TRUE(RunUntil([&] { return !Pc(r).Enabled(); }, 8)) << "the curl ran out";
  // A few more frames let a sign touched at the very end still report its entry.
  Run(0.3);
  // The sign is worked out from where the racer stopped: at z = 8 its front is at 8.3, which is
  // 3.3 into the row, and floor(3.3 / 2) + 1 = 2.
  float z = r->Tf().Position().z;
  auto* score = r->GetComponent<UnrollScoreController>();
  // The racer's capsule (radius 0.3) reaches this far into the row.
  int expected = static_cast<int>(std::floor((z + 0.3f - 5) / 2)) + 1;
  ASSERT_GE(expected, 2) << "the curl lasted over a few signs";
  EXPECT_FLOAT_EQ(score->Score(), static_cast<float>(expected));
  // The row grows only when its last sign is entered: stopping in x9 leaves 10 signs, stopping in
  // x10 gives 11.
  EXPECT_EQ(c->activeCount, std::max(10, expected + 1));
  EXPECT_NE(Summary::Line().find("\"unrollScore\":" + std::to_string(expected)), std::string::npos)
      << Summary::Line();
}

}  // namespace
}  // namespace outcome_test
