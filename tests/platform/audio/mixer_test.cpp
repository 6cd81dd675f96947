/*
 * Plays synthetic clips on a Mixer, pulls blocks into memory through MixFrames and checks either
 * the samples or the voice bookkeeping. The output is 16-bit with left and right interleaved, so
 * frame f sits at out[2 * f] and out[2 * f + 1]. Mixer time moves on as frames are mixed, which
 * ties clip ends and log times to the frame counts asked for. The second argument of Play reads as
 * volume, pitch, pan, loop.
 */
#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_test_support.h"

namespace {
using namespace plat;
using namespace audio_test;

std::vector<std::int16_t> MixFrames(Mixer& m, int frames) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
  m.Mix(out.data(), frames);
  return out;
}

TEST(Mixer, AVoiceAtPitchOneComesOutAtItsLevelTimesTheHeadroomOnBothSides) {
  Mixer m(22050);
  m.Play(Level(0.5f, 1), {});
  auto out = MixFrames(m, 100);
  int want = static_cast<int>(std::lround(0.5f * Mixer::kHeadroom * 32767));
  EXPECT_NEAR(out[10], want, 2);
  EXPECT_EQ(out[10], out[11]);
}

TEST(Mixer, PitchScalesTheFrequencyAndTheClipRateIsResampled) {
  struct Case {
    int clipRate;
    float pitch;
    double heard;
  };
  for (Case c :
       {Case{22050, 1, 440}, Case{22050, 2, 880}, Case{22050, 0.5f, 220}, Case{44100, 1.5f, 660}}) {
    Mixer m(44100);
    // The expected tone is 440 Hz times the pitch, whatever rate the clip was made at: 440 * 1.5 =
    // 660 for the 44100 Hz clip. 8192 frames last about 0.19 s, which separates tones some 5.4 Hz
    // apart, close to the tolerance of 6.
    m.Play(Sine(440, 1, 0.5f, c.clipRate), {1, c.pitch});
    auto out = MixFrames(m, 8192);
    EXPECT_NEAR(Dominant(out, 0, 8192, 44100, 100, 2000, 5), c.heard, 6)
        << "clip rate " << c.clipRate << ", pitch " << c.pitch;
  }
}

TEST(Mixer, AOneShotEndsAndALoopGoesOnAndTheLogSaysWhen) {
  Mixer m(22050);
  VoiceId once = m.Play(Level(0.2f, 0.1f), {});
  VoiceId loop = m.Play(Level(0.2f, 0.1f), {1, 1, 0, true});
  MixFrames(m, 22050);
  EXPECT_FALSE(m.IsPlaying(once));
  EXPECT_TRUE(m.IsPlaying(loop));
  ASSERT_EQ(m.VoiceLog().size(), 2u);
  EXPECT_NEAR(m.VoiceLog()[0].end, 0.1, 1e-3);
  // -1 marks a voice that has not ended. Stop then writes the mixer's clock, 1.0 after 22050
  // frames at 22050 Hz.
  EXPECT_EQ(m.VoiceLog()[1].end, -1);
  m.Stop(loop);
  EXPECT_FALSE(m.IsPlaying(loop));
  EXPECT_DOUBLE_EQ(m.VoiceLog()[1].end, 1.0);
  VoiceId late = m.Play(Level(0.2f, 1), {0.7f, 1.25f});
  const VoiceLogEntry& e = m.VoiceLog().back();
  EXPECT_EQ(e.voice, late.value);
  EXPECT_DOUBLE_EQ(e.time, 1.0) << "begins with the next block";
  EXPECT_FLOAT_EQ(e.pitch, 1.25f);
  EXPECT_FLOAT_EQ(e.volume, 0.7f);
  EXPECT_EQ(e.clip, "level");
}

TEST(Mixer, PastTheBudgetTheQuietestVoiceIsStolenAndAQuieterNewOneDropped) {
  Mixer m(22050);
  auto clip = Level(0.01f, 1);
  std::vector<VoiceId> ids;
  // Volumes rise from 0.5 in steps of 0.01, so ids[0] is the quietest and the one to be stolen.
  for (int i = 0; i < Mixer::kMaxVoices; ++i)
    ids.push_back(m.Play(clip, {0.5f + 0.01f * i, 1, 0, true}));
  EXPECT_EQ(m.ActiveVoices(), Mixer::kMaxVoices);
  VoiceId loud = m.Play(clip, {1.0f});
  EXPECT_TRUE(loud);
  EXPECT_EQ(m.ActiveVoices(), Mixer::kMaxVoices);
  EXPECT_FALSE(m.IsPlaying(ids[0])) << "the quietest went";
  EXPECT_TRUE(m.IsPlaying(ids[1]));
  EXPECT_EQ(m.StolenCount(), 1);
  EXPECT_FALSE(m.Play(clip, {0.1f})) << "quieter than every voice";
  EXPECT_EQ(m.DroppedCount(), 1);
  EXPECT_EQ(m.PeakVoices(), Mixer::kMaxVoices);
}

TEST(Mixer, AFullBudgetOfLoudVoicesInPhaseNeverClips) {
  Mixer m(22050);
  // Equal sines started before the first block stay in step, so their peaks add up and load the
  // limiter hardest.
  for (int i = 0; i < Mixer::kMaxVoices; ++i) m.Play(Sine(300, 1, 0.99f), {1});
  auto out = MixFrames(m, 22050);
  int ceiling = static_cast<int>(std::lround(Mixer::kCeiling * 32767));
  EXPECT_LE(Peak(out), ceiling);
  EXPECT_GT(Peak(out), ceiling - 400) << "limited, not silenced";
  // Once the crowd is gone the limiter lets a single quiet voice through at its level.
  m.StopAll();
  m.Play(Level(0.3f, 1), {});
  auto after = MixFrames(m, 22050);
  EXPECT_NEAR(after.back(), std::lround(0.3f * Mixer::kHeadroom * 32767), 3);
}

TEST(Mixer, PanMovesTheVoiceBetweenTheSides) {
  Mixer m(22050);
  m.Play(Level(0.5f, 1), {1, 1, -1});
  auto out = MixFrames(m, 10);
  EXPECT_GT(out[0], 0);
  EXPECT_EQ(out[1], 0);
}

TEST(Mixer, MutedIsSilentButTheVoicesGoOnPausedTheyHold) {
  Mixer m(22050);
  // The clip is 11025 frames long. 5512 muted frames and 5522 after the pause make 11034, just
  // past its end; had the muted block not counted, the voice would still be playing.
  VoiceId v = m.Play(Level(0.5f, 0.5f), {});
  m.SetMuted(true);
  auto muted = MixFrames(m, 22050 / 4);
  EXPECT_EQ(Peak(muted), 0);
  m.SetMuted(false);
  m.SetPaused(true);
  auto paused = MixFrames(m, 22050);
  EXPECT_EQ(Peak(paused), 0);
  EXPECT_TRUE(m.IsPlaying(v)) << "held in place while paused";
  m.SetPaused(false);
  auto rest = MixFrames(m, 22050 / 4 + 10);
  EXPECT_GT(Peak(rest), 0);
  EXPECT_FALSE(m.IsPlaying(v)) << "the quarter second heard muted counted";
}

TEST(Mixer, VolumeChangesRampOverTheBlockWithoutAStep) {
  Mixer m(22050);
  VoiceId v = m.Play(Level(0.5f, 1), {1});
  // This block settles the voice at its full level, so the next one ramps from there down to 0.
  MixFrames(m, 100);
  m.SetVolume(v, 0);
  auto out = MixFrames(m, 100);
  for (int f = 1; f < 100; ++f) EXPECT_LE(out[2 * f], out[2 * (f - 1)]);
  EXPECT_LT(out[0], std::lround(0.5f * Mixer::kHeadroom * 32767));
  EXPECT_NEAR(out[2 * 99], 0, 2);
}

}  // namespace
