/*
 * Opens the audio device under SDL drivers chosen by the environment, one that does not exist and
 * the dummy one. It checks the failure result and the order in which queued samples come out.
 */
#include "platform/audio/audio_device.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"

#include <cstdlib>

#include "platform/audio/mixer.h"
#include "platform/core/log.h"

namespace {
using namespace plat;

// SDL's driver is chosen through its environment variable; each test puts
// back what was there.
class AudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied into a string because a later setenv may invalidate getenv's pointer.
    if (const char* d = std::getenv("SDL_AUDIODRIVER")) saved_ = d, had_ = true;
  }
  void TearDown() override {
    if (had_)
      setenv("SDL_AUDIODRIVER", saved_.c_str(), 1);
    else
      unsetenv("SDL_AUDIODRIVER");
  }
  std::string saved_;
  bool had_ = false;
};

TEST_F(AudioDeviceTest, WithoutADeviceTheGameIsToldOnceAndGetsNone) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  World w;  // warnings are counted in the current world
  int before = Log::WarningCount();
  EXPECT_EQ(AudioDevice::Open(Mixer::kDefaultSampleRate), nullptr);
  EXPECT_EQ(Log::WarningCount(), before + 1);
}

TEST_F(AudioDeviceTest, TheCallbackWaitsForAFewBlocksThenHandsOverWhatTheGameMixed) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto d = AudioDevice::Open(Mixer::kDefaultSampleRate);
  ASSERT_NE(d, nullptr) << "SDL's dummy driver always opens";
  d->SetPaused(true);  // the driver's thread stays out while the test pulls
  std::vector<std::int16_t> block(2 * 1024), out(2 * 1024);
  // Numbering from 1 leaves no zero in the block, so a 0 in the output can only be silence.
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::int16_t>(i + 1);
  // The count is in stereo frames: 512 frames are samples 1 to 1024. The silent Fill takes none of
  // them, so they come out first later, followed by the second block at out[1024].
  d->Write(block.data(), 512);
  d->Fill(out.data(), static_cast<int>(out.size()));
  EXPECT_EQ(out[0], 0) << "too little queued: silence while it fills";
  d->Write(block.data(), 1024);
  d->Write(block.data(), 1024);
  d->Fill(out.data(), static_cast<int>(out.size()));
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[1023], 1024);
  EXPECT_EQ(out[1024], 1) << "then the next block, in order";
}

}  // namespace
