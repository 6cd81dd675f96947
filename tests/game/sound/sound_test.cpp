/*
 * Plays short scenes and checks which sounds start, when, how loud and at what pitch. Two sources
 * of evidence are used: the mixer's voice log, which tells the clip, start, end, volume and pitch
 * of each voice, and a recorder on the audio output, which shows what is really heard. Times are
 * compared on the mixer's output clock, read just before a frame runs. Preferences are kept in
 * memory, so the sound switch starts unset.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/outcome/outcome_fixture.h"
#include "game/sound/game_sounds.h"
#include "game/sound/racer_sounds.h"
#include "game/sound/sound_cues.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_test_support.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "platform/screen/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "shuffle_env.h"

namespace sound_test {
namespace {
using namespace plat;
using namespace tulvane::brindle;
using audio_test::Dominant;
using audio_test::Rms;

// Copies the matching log entries in log order, so the size counts how often a clip was started
// and index k - 1 is its k-th start. The match is on the full asset path, so the caller gives the
// bare clip name.
std::vector<VoiceLogEntry> Started(World& w, const char* clip) {
  std::vector<VoiceLogEntry> out;
  for (const VoiceLogEntry& e : Audio::Of(w).GetMixer().VoiceLog())
    if (e.clip == std::string("sounds/") + clip + ".wav") out.push_back(e);
  return out;
}

// Racer fixtures with the world's output recorded from the first frame.
class Sounds : public outcome_test::OutcomeFixture {
 protected:
  void SetUp() override {
    OutcomeFixture::SetUp();
    Prefs::UseMemory();
    auto r = std::make_unique<AudioRecorder>(Mixer::kDefaultSampleRate);
    rec = r.get();
    // The audio system takes over the recorder here, so rec is a borrowed pointer and must not be
    // deleted or used once the world is gone.
    Audio::Of(w).AddSink(std::move(r));
  }
  void TearDown() override { EXPECT_EQ(w.ErrorCount(), 0); }
  Mixer& M() { return Audio::Of(w).GetMixer(); }
  AudioRecorder* rec = nullptr;
};

TEST_F(Sounds, TheWhooshStartsWithTheThrowAndTheThudWithTheHit) {
  Road(-5, 60);
  Object* user = Racer();
  Object* target = Racer("templates/opponent.json", {0, 0, 10});
  // With its movement switched off the target stays 10 units ahead, so the thrown curl has a fixed
  // mark to reach.
  target->GetComponent<PlayerMovementController>()->SetEnabled(false);
  Object* camera = w.CreateObject("Main Camera");
  camera->SetTag("MainCamera");
  camera->Tf().SetPosition({0, 3, -6});
  Frame();
  FillCurl(user, 500);
  Input::Raw().PointerDown({500, 500});
  Frame();
  Input::Raw().PointerUp({500, 500});
  // A lifted finger throws.
  double throwFrame = -1;
  for (int i = 0; i < 6 && throwFrame < 0; ++i) {
    // The clock is read before the frame, so a sound started during that frame falls between this
    // time and one frame later. That is why the comparisons below allow 1/60 s, plus a little for
    // rounding.
    double before = M().OutputSeconds();
    Frame();
    if (Pc(user).Throws() == 1) throwFrame = before;
  }
  ASSERT_GE(throwFrame, 0);
  auto whoosh = Started(w, "whoosh");
  ASSERT_EQ(whoosh.size(), 1u);
  EXPECT_NEAR(whoosh[0].time, throwFrame, 1.0 / 60 + 1e-9);

  double hitFrame = -1;
  // The flight may take up to 120 frames, or two seconds, before the test gives up.
  for (int i = 0; i < 120 && hitFrame < 0; ++i) {
    double before = M().OutputSeconds();
    Frame();
    if (Sf(target).State() == GameState::Hit) hitFrame = before;
  }
  ASSERT_GE(hitFrame, 0) << "the curl reached the target";
  auto thud = Started(w, "thud");
  ASSERT_EQ(thud.size(), 1u);
  EXPECT_NEAR(thud[0].time, hitFrame, 1.0 / 60 + 1e-9);
  EXPECT_LT(thud[0].volume, CueVolume(Cue::Hit)) << "the opponent is heard from where it is";
}

TEST_F(Sounds, AJumpAndAFallIntoTheWaterSoundOnceEachAndEveryRacerSplashesOnce) {
  Volume<outcome_test::RecordingZone<FailColliders>>("Water", {0, -6, 20}, {30, 2, 40});
  Road(-5, 8, 10);  // empty curls: at the end of the road they jump and fall
  Object* user = Racer("templates/racer.json", {-2, 0, 0});
  Ref<Object> opponent = Racer("templates/opponent.json", {2, 0, 0});
  // The opponent is held by a Ref, which turns false once its object is destroyed. The wait
  // therefore ends when the opponent is gone and the user has failed.
  ASSERT_TRUE(RunUntil([&] { return !opponent && Sf(user).State() == GameState::Fail; }, 8));
  // A further second gives any repeated splash from a racer's other colliders time to appear in
  // the log.
  Run(1);
  EXPECT_EQ(Started(w, "jump").size(), 2u);
  EXPECT_EQ(Started(w, "splash").size(), 2u)
      << "one each, though a racer enters with every collider";
  EXPECT_GE(Started(w, "fall").size(), 1u);
}

TEST_F(Sounds, TheSignPopsRiseASemitoneASignAndComeRoundAfterTwoOctaves) {
  Object* signs = w.CreateObject("Signs");
  auto* row = signs->AddComponent<MultiplierSignCreator>();
  row->multiplierSignTemplate = AssetDatabase::Load<Template>("templates/multiplier_sign.json");
  // There are more signs than the 27 walked through, and 27 is enough to pass the wrap at sign 25.
  row->count = 30;
  Object* walker = w.CreateObject("Walker");
  walker->SetTag("Player");
  walker->AddComponent<RigidBody>()->SetKinematic(true);
  walker->AddComponent<SphereCollider>()->SetRadius(0.2f);
  walker->AddComponent<UnrollScoreController>();
  walker->Tf().SetPosition({0, 0.5f, -5});
  Frame();
  for (int k = 1; k <= 27; ++k) {
    // The walker moves 2 units for each sign, to z = 1, 3, 5 and so on, and the quarter second
    // after each step gives the physics time to report the contact and the pop time to sound.
    walker->Tf().SetPosition({0, 0.5f, 1 + 2.0f * (k - 1)});
    Run(0.25);
  }
  auto pops = Started(w, "pop");
  ASSERT_EQ(pops.size(), 27u);
  const int rate = Mixer::kDefaultSampleRate;
  for (int k = 1; k <= 27; ++k) {
    // Twelve semitones double the pitch: sign 13 gives 2, sign 24 gives about 3.78, and sign 25 is
    // back at 1.
    double want = std::pow(2.0, ((k - 1) % 24) / 12.0);
    EXPECT_NEAR(pops[k - 1].pitch, want, 1e-4) << "sign x" << k;
    // What is heard: the pop's strongest tone in its first 40 ms.
    auto first = static_cast<std::size_t>(pops[k - 1].time * rate);
    // The window is rate / 25 long, which is 40 ms. The search from 300 to 2600 Hz holds the whole
    // expected span, from 523.25 Hz at pitch 1 to about 1975 Hz at sign 24.
    double heard = Dominant(rec->Samples(), first, rate / 25, rate, 300, 2600, 1);
    EXPECT_NEAR(heard / 523.25, want, 0.02) << "sign x" << k << " sounds at " << heard << " Hz";
  }
}

struct FinishCase {
  const char* name;
  bool userFirst;
  const char* jingle;
  friend void PrintTo(const FinishCase& c, std::ostream* os) { *os << c.name; }
};
class FinishJingle : public Sounds, public ::testing::WithParamInterface<FinishCase> {};

// The start positions decide the winner. The finish begins at z = 9.5; in the won case the user
// starts 2 units ahead of the opponent, and in the lost case 4 units behind.
TEST_P(FinishJingle, TheUsersResultAtTheFinishPlaysItsJingleOnce) {
  Road(-10, 60, 10);
  auto* finish = Volume<SuccessColliders>("Finish", {0, 1, 10}, {10, 3, 1});
  Object* user = Racer("templates/racer.json", {-2, 0, GetParam().userFirst ? 2.0f : 0.0f});
  Object* opponent = Racer("templates/opponent.json", {2, 0, GetParam().userFirst ? 0.0f : 4.0f});
  ASSERT_TRUE(RunUntil(
      [&] { return Sf(user).State() == GameState::Success || Sf(user).State() == GameState::Lost; },
      4));
  // The opponent must reach its own result too, or the check that it plays no jingle would prove
  // nothing.
  ASSERT_TRUE(RunUntil(
      [&] {
        return Sf(opponent).State() == GameState::Success ||
               Sf(opponent).State() == GameState::Lost;
      },
      4));
  Run(0.5);
  const char* other = std::string(GetParam().jingle) == "win" ? "loss" : "win";
  EXPECT_EQ(Started(w, GetParam().jingle).size(), 1u);
  EXPECT_EQ(Started(w, other).size(), 0u) << "an opponent's result plays nothing";
  PlayLevelResult(w, true);  // the end panel asking again
  // The repeated call passes true in both cases, so after a loss it could start the other jingle.
  // Adding both counts catches that as well as a second copy of the first.
  EXPECT_EQ(Started(w, GetParam().jingle).size() + Started(w, other).size(), 1u) << "once a level";
  (void)finish;
}
INSTANTIATE_TEST_SUITE_P(Results, FinishJingle,
                         ::testing::Values(FinishCase{"Won", true, "win"},
                                           FinishCase{"Lost", false, "loss"}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Sounds, EveryClickOnAButtonClicksAndTheSoundSwitchIsStoredAndMutes) {
  InstallGameSounds(w);
  InstallGameSounds(w);
  EXPECT_EQ(Started(w, "music").size(), 1u) << "one music loop, however often set up";
  Object* o = w.CreateObject("Button");
  auto* b = o->AddComponent<Button>();
  auto* toggle = o->AddComponent<SoundButton>();
  toggle->label = o->AddComponent<Text>();
  // The click reaches Toggle by its name through the button's persistent list, so renaming that
  // method would break this binding without a compile error.
  b->onClick.persistent.push_back({toggle, "Toggle"});
  EXPECT_TRUE(SoundOn()) << "on when nothing is stored";
  Frame();
  EXPECT_EQ(toggle->label->text, "Sound: on");
  b->Click();
  EXPECT_EQ(toggle->label->text, "Sound: off");
  EXPECT_EQ(Started(w, "click").size(), 1u);
  EXPECT_FALSE(SoundOn());
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(Prefs::GetInt(kSoundOnKey, -1), 0);
  EXPECT_TRUE(M().Muted());
  // Marks where the muted output begins, so the music recorded earlier is left out of the silence
  // check.
  std::size_t mutedFrom = rec->Samples().size();
  EXPECT_GT(audio_test::Peak(rec->Samples()), 0) << "the music was heard before";
  Run(0.1);
  ASSERT_GT(rec->Samples().size(), mutedFrom);
  EXPECT_EQ(audio_test::Peak(std::vector<std::int16_t>(rec->Samples().begin() + mutedFrom,
                                                       rec->Samples().end())),
            0)
      << "nothing heard once muted";
  b->interactable = false;
  b->Click();
  EXPECT_EQ(Started(w, "click").size(), 1u) << "a button that does not respond makes no sound";
  b->interactable = true;
  b->Click();
  EXPECT_TRUE(SoundOn());
  EXPECT_FALSE(M().Muted());
  ForceMute(w);
  EXPECT_TRUE(M().Muted());
  EXPECT_TRUE(SoundOn()) << "--mute leaves the stored switch alone";
}

TEST(SignPopPitch, RisesASemitoneASignFromX1AndWrapsAfterTwoOctaves) {
  EXPECT_FLOAT_EQ(SignPopPitch(1), 1);
  EXPECT_NEAR(SignPopPitch(2), std::pow(2.0, 1 / 12.0), 1e-5);
  EXPECT_NEAR(SignPopPitch(13), 2, 1e-5);
  EXPECT_NEAR(SignPopPitch(24), std::pow(2.0, 23 / 12.0), 1e-4);
  EXPECT_FLOAT_EQ(SignPopPitch(25), 1);
  // Zero must wrap to the top of the cycle. In C++ (0 - 1) % 24 is -1, so a bare remainder would
  // give a pitch below 1 instead of that of sign 24.
  EXPECT_FLOAT_EQ(SignPopPitch(0), SignPopPitch(24));
}

// The racer fixture scene, the pointer held down: the racer walks bare road,
// scrapes the surface, walks bare road again and bridges the gap.
TEST(ScrapeLoop, PlaysWhileMaterialComesOffLouderAsTheCurlGrowsAndNeverOnBareRoad) {
  World w;
  game_test::ShuffleFromEnvironment(w);
  RegisterBuiltinMeshes();
  Prefs::UseMemory();
  auto r = std::make_unique<AudioRecorder>(Mixer::kDefaultSampleRate);
  AudioRecorder* rec = r.get();
  Audio::Of(w).AddSink(std::move(r));
  Screen::SetSize(540, 960);
  SceneManager::LoadSceneFile("scenes/racer_fixture.json");
  Object* racer = w.Find("Racer");
  ASSERT_NE(racer, nullptr);
  auto* pc = racer->GetComponent<PlayerController>();
  auto* sounds = racer->GetComponent<RacerSounds>();
  ASSERT_NE(sounds, nullptr) << "every racer carries its sounds";
  Mixer& m = Audio::Of(w).GetMixer();

  struct Sample {
    double t;
    float fill;
  };
  std::vector<Sample> scraping;
  double lastScrape = -1;
  int bareFrames = 0;
  for (int f = 0; f < 8 * 60; ++f) {
    // The pointer goes down in the second frame and is not lifted again, so all later changes come
    // from the road under the racer.
    if (f == 1) Input::Raw().PointerDown({270, 660});
    Input::BeginFrame(1.0f / 60);
    double t = m.OutputSeconds();
    w.Tick(1.0 / 60);
    auto* s = pc->scraper.Get();
    // Material counts as coming off when the scraper exists, is active and running, and the racer
    // is on the ground.
    bool removing = s && s->IsActiveAndEnabled() && s->IsRunning() && pc->IsGrounded();
    if (removing) {
      lastScrape = t;
      EXPECT_TRUE(sounds->Scraping()) << "frame " << f;
      scraping.push_back({t, sounds->CurlFill()});
    } else if (pc->IsGrounded() && t - std::max(lastScrape, 0.0) > sounds->releaseSeconds + 0.02) {
      // Silence is required only once the release time and a 0.02 s margin have passed since the
      // last scrape. Frames inside that fade are not judged either way, and the opening frames
      // wait just as long from time 0.
      ++bareFrames;
      EXPECT_FALSE(sounds->Scraping()) << "bare road, frame " << f;
    }
  }
  ASSERT_GT(scraping.size(), 60u) << "a second of scraping at least";
  EXPECT_GT(bareFrames, 60) << "and more than a second of bare road";
  for (const VoiceLogEntry& e : Started(w, "scrape")) {
    EXPECT_GE(e.time, scraping.front().t - 1e-9);
    EXPECT_LE(e.end, scraping.back().t + sounds->releaseSeconds + 0.05)
        << "stopped with the material";
    // A negative end time would slip through the upper bound above, so a voice without a real end
    // has to be ruled out separately.
    EXPECT_GE(e.end, 0) << "stopped";
  }
  EXPECT_GT(scraping.back().fill, scraping.front().fill + 0.1);

  // The scrape's level heard in the output follows the curl: the last
  // quarter of the scraping is louder than the first.
  const int rate = Mixer::kDefaultSampleRate;
  // The first 0.1 s is skipped so that the start of the sound does not lower the first quarter. If
  // the scraping spans 2 s, each quarter is 0.475 s long.
  double t0 = scraping.front().t + 0.1, t1 = scraping.back().t;
  double q = (t1 - t0) / 4;
  auto level = [&](double a) {
    return Rms(rec->Samples(), 2 * static_cast<std::size_t>(a * rate),
               2 * static_cast<std::size_t>(q * rate));
  };
  // A factor of 1.4 in RMS is about 3 dB, clearly more than the level would drift at a constant
  // volume.
  EXPECT_GT(level(t0 + 3 * q), 1.4 * level(t0)) << level(t0) << " then " << level(t0 + 3 * q);
  EXPECT_EQ(w.ErrorCount(), 0);
}

}  // namespace
}  // namespace sound_test
