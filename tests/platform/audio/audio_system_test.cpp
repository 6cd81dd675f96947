/*
 * Plays clips through a world's audio and reads back what was mixed, the voices' state and the
 * gain and pan for a position. Each tick mixes samples into the attached sinks, so tests tick
 * first and then look at the recorder. The ring buffer is tested on its own at the end.
 */
#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_test_support.h"
#include "platform/audio/sample_ring.h"
#include "platform/core/world.h"

namespace {
using namespace plat;
using namespace audio_test;

class AudioSystemTest : public ::testing::Test {
 protected:
  AudioRecorder& Record() {
    auto r = std::make_unique<AudioRecorder>(Audio::Of(w).GetMixer().SampleRate());
    // The reference is taken before the pointer is moved into the audio system, which owns the
    // recorder from then on.
    AudioRecorder& ref = *r;
    Audio::Of(w).AddSink(std::move(r));
    return ref;
  }
  Object* Listener(Vec3 at) {
    Object* o = w.CreateObject("Main Camera");
    // The tests supply a listener by tagging an object as the main camera.
    o->SetTag("MainCamera");
    o->Tf().SetPosition(at);
    return o;
  }
  World w;
};

TEST_F(AudioSystemTest, EachFrameMixesItsShareOfSamplesCarryingTheFraction) {
  struct Case {
    int fps;
    int frames;
  };
  for (Case c : {Case{60, 60}, Case{60, 1800}, Case{7, 7}, Case{144, 1000}, Case{30, 1}}) {
    World world;
    auto r = std::make_unique<AudioRecorder>(Mixer::kDefaultSampleRate);
    AudioRecorder& rec = *r;
    Audio::Of(world).AddSink(std::move(r));
    for (int i = 0; i < c.frames; ++i) world.Tick(1.0 / c.fps);
    // Whole samples of the exact time (the clock's own sum may fall a hair short).
    auto want = static_cast<std::size_t>(static_cast<long long>(c.frames) *
                                         Mixer::kDefaultSampleRate / c.fps);
    // Twice the count because the samples are interleaved stereo. Dropping each frame's fraction
    // would fall further behind with every tick, which the long runs would show.
    EXPECT_EQ(rec.Samples().size(), 2 * want) << c.fps << " fps";
  }
}

TEST_F(AudioSystemTest, ASpatialSoundFadesWithDistanceAndPansToItsSide) {
  Listener({0, 0, 0});
  struct Case {
    Vec3 at;
    float gain;
    float pan;
  };
  for (Case c : {Case{{0, 0, 3}, 1, 0}, Case{{33, 0, 0}, 0.5f, 0.8f}, Case{{-60, 0, 0}, 0, -0.8f},
                 Case{{0, 0, 100}, 0, 0}}) {
    float gain, pan;
    // Full volume up to 6 and silent from 60, falling linearly between: at 33 the gain is (60 -
    // 33) / (60 - 6) = 0.5. Pan depends on direction, so the silent sound at -60 still has one.
    Audio::Of(w).Hear(c.at, 6, 60, gain, pan);
    EXPECT_NEAR(gain, c.gain, 1e-4) << c.at.x << "," << c.at.z;
    EXPECT_NEAR(pan, c.pan, 1e-4) << c.at.x << "," << c.at.z;
  }
  OneShotParams far;
  far.spatial = true;
  far.position = {33, 0, 0};
  Audio::Of(w).PlayOneShot(Level(0.5f, 1), far);
  EXPECT_NEAR(Audio::Of(w).GetMixer().VoiceLog().back().volume, 0.5f, 1e-4);
}

TEST_F(AudioSystemTest, WithoutAListenerEverySoundIsCentredAtFullVolume) {
  float gain, pan;
  Audio::Of(w).Hear({500, 0, 0}, 6, 60, gain, pan);
  EXPECT_EQ(gain, 1);
  EXPECT_EQ(pan, 0);
}

TEST_F(AudioSystemTest, ASourcePlaysOnStartFollowsItsFieldsAndStopsWhenDisabledOrDestroyed) {
  AudioRecorder& rec = Record();
  Object* o = w.CreateObject("Speaker");
  auto* s = o->AddComponent<AudioSource>();
  s->clip = Level(0.5f, 0.2f);
  s->loop = true;
  s->playOnStart = true;
  w.Tick(1.0 / 60);
  ASSERT_TRUE(s->IsPlaying());
  w.Tick(1.0 / 60);
  // Only the last sample is read, so how the level gets there does not matter.
  EXPECT_NEAR(rec.Samples().back(), std::lround(0.5f * Mixer::kHeadroom * 32767), 3);
  s->volume = 0.5f;
  w.Tick(1.0 / 60);
  w.Tick(1.0 / 60);
  EXPECT_NEAR(rec.Samples().back(), std::lround(0.25f * Mixer::kHeadroom * 32767), 3);
  s->SetEnabled(false);
  EXPECT_FALSE(s->IsPlaying());
  s->SetEnabled(true);
  s->Play();
  EXPECT_TRUE(s->IsPlaying());
  // The voice id is kept because the source must not be touched once its object is destroyed.
  VoiceId v = s->Voice();
  w.Destroy(o);
  w.Tick(1.0 / 60);
  EXPECT_FALSE(Audio::Of(w).GetMixer().IsPlaying(v));
  EXPECT_EQ(w.ErrorCount(), 0);
}

TEST_F(AudioSystemTest, ASpatialSourceFollowsItsObjectAwayFromTheListener) {
  Listener({0, 0, 0});
  Object* o = w.CreateObject("Speaker");
  auto* s = o->AddComponent<AudioSource>();
  s->clip = Level(0.5f, 1);
  s->loop = true;
  s->spatial = true;
  s->Play();
  w.Tick(1.0 / 60);
  o->Tf().SetPosition({0, 0, 100});
  // Attached after the move, so it holds nothing from when the speaker was near.
  AudioRecorder& rec = Record();
  w.Tick(1.0 / 60);
  w.Tick(1.0 / 60);
  EXPECT_EQ(rec.Samples().back(), 0) << "out of hearing";
  EXPECT_TRUE(s->IsPlaying());
}

TEST_F(AudioSystemTest, PausedTheWorldsSoundHoldsAndPicksUpWhereItWas) {
  AudioRecorder& rec = Record();
  VoiceId v = Audio::Of(w).PlayOneShot(Level(0.5f, 0.1f));
  // Half of the 0.1 s clip is played here. If the paused tick moved it on by another 0.05 s, it
  // would have ended and the last check would fail.
  w.Tick(0.05);
  Audio::Of(w).SetPaused(true);
  std::size_t before = rec.Samples().size();
  w.Tick(0.05);
  EXPECT_EQ(rec.Samples().size(), before) << "nothing is mixed while paused";
  Audio::Of(w).SetPaused(false);
  EXPECT_TRUE(Audio::Of(w).GetMixer().IsPlaying(v));
}

TEST(SampleRing, HandsOverInOrderAcrossTheWrapAndRefusesWhatDoesNotFit) {
  SampleRing ring(8);
  std::int16_t in[12], out[12];
  for (int i = 0; i < 12; ++i) in[i] = static_cast<std::int16_t>(i + 1);
  EXPECT_EQ(ring.Push(in, 6), 6u);
  EXPECT_EQ(ring.Pop(out, 4), 4u);
  // Popping 4 of the first 6 leaves 5 and 6; adding 7 to 12 fills all 8 places and crosses the end
  // of the buffer. The next Pop therefore yields 5 to 12, though it asks for 12 samples.
  EXPECT_EQ(ring.Push(in + 6, 6), 6u);
  EXPECT_EQ(ring.Size(), 8u);
  EXPECT_EQ(ring.Push(in, 1), 0u) << "full";
  EXPECT_EQ(ring.Pop(out, 12), 8u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(out[i], i + 5);
  ring.Push(in, 3);
  ring.Drain();
  EXPECT_EQ(ring.Size(), 0u);
}

}  // namespace
