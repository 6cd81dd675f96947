/*
 * Checks the WAV encoder and reader against each other, then the reader against bytes damaged at
 * known places, and last the way through the asset database and the game's sound folder. The
 * offsets rest on the layout EncodeWav gives: 12 bytes of RIFF header, a 24-byte format chunk,
 * then the data chunk at 36 with samples from 44. Stereo() supplies the 60-byte file that the
 * damage cases start from. Refusals arrive as Error, and the tests look for a phrase in its text.
 */
#include "platform/audio/wav.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/audio/audio_clip.h"
#include "platform/core/asset.h"
#include "platform/core/error.h"
#include "platform/core/world.h"

namespace {
using namespace plat;

WavData Stereo() {
  WavData w;
  w.sampleRate = 22050;
  w.channels = 2;
  // Four frames of two channels, with both ends of the 16-bit range and small values of either
  // sign.
  w.samples = {0, 1, -1, 32767, -32768, 1234, -4321, 7};
  return w;
}

TEST(Wav, EncodesAndReadsBackEverySample) {
  WavData w = Stereo();
  std::vector<std::uint8_t> bytes = EncodeWav(w);
  EXPECT_EQ(bytes.size(), 44u + 2 * w.samples.size());
  WavData r = ReadWav(bytes);
  EXPECT_EQ(r.sampleRate, 22050);
  EXPECT_EQ(r.channels, 2);
  EXPECT_EQ(r.samples, w.samples);
  EXPECT_EQ(r.Frames(), 4u);
}

TEST(Wav, SkipsUnknownChunksAndTheirPadding) {
  std::vector<std::uint8_t> b = EncodeWav(Stereo());
  // An odd-sized "LIST" chunk (padded to even) between the format and the data.
  std::vector<std::uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  // Offset 36 is where the data chunk begins. The inserted chunk states 3 bytes but takes 4, so a
  // reader that ignored the padding would look for the next header one byte early.
  b.insert(b.begin() + 36, list.begin(), list.end());
  EXPECT_EQ(ReadWav(b).samples, Stereo().samples);
}

struct BadCase {
  const char* name;
  std::size_t offset;  // byte to change, or the new size when `truncate`
  std::uint8_t value;
  bool truncate;
  const char* message;
  friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }
};
class BadWav : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadWav, IsRefusedWithAReason) {
  const BadCase& c = GetParam();
  std::vector<std::uint8_t> b = EncodeWav(Stereo());
  if (c.truncate)
    b.resize(c.offset);
  else
    b[c.offset] = c.value;
  try {
    ReadWav(b);
    FAIL() << "read a damaged file";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
  }
}
// Offset 43 is the top byte of the data size, so 0x7f claims some 2 GB. Offset 27 is the top byte
// of the rate and turns 22050 into 268457506. Cutting at 50 leaves 6 of the 16 sample bytes. A
// renamed format chunk is skipped as unknown, so the data turns up first.
INSTANTIATE_TEST_SUITE_P(
    Damage, BadWav,
    ::testing::Values(BadCase{"NotRiff", 0, 'X', false, "not a RIFF"},
                      BadCase{"TooShort", 8, 0, true, "not a RIFF"},
                      BadCase{"DataPastTheEnd", 50, 0, true, "past the end"},
                      BadCase{"HugeChunk", 43, 0x7f, false, "past the end"},
                      BadCase{"NotPcm", 20, 3, false, "only PCM"},
                      BadCase{"EightBit", 34, 8, false, "16-bit"},
                      BadCase{"ThreeChannels", 22, 3, false, "mono or stereo"},
                      BadCase{"RateOutOfRange", 27, 0x10, false, "sample rate"},
                      BadCase{"NoData", 36, 0, true, "no data"},
                      BadCase{"FormatRenamed", 12, 'g', false, "before the format"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(Wav, ClipsLoadThroughTheAssetDatabaseByExtension) {
  World w;  // holds the loaded assets
  auto dir = std::filesystem::temp_directory_path() / "brindle_wav_test";
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(WriteWavFile((dir / "tone.wav").string(), Stereo()));
  auto clip = AssetDatabase::Load<AudioClip>((dir / "tone.wav").string());
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->Frames(), 4u);
  // Samples are scaled by 1/32768, so the largest positive one stays just below 1.
  EXPECT_FLOAT_EQ(clip->Samples()[3], 32767 / 32768.0f);
  EXPECT_EQ(clip->Name(), "tone");
  EXPECT_EQ(AssetDatabase::Load<AudioClip>((dir / "tone.wav").string()), clip) << "loaded once";

  // The RIFF and WAVE marks are in place but no whole chunk follows; the error has to name the
  // file.
  std::ofstream((dir / "broken.wav").string()) << "RIFF....WAVEjunk";
  try {
    AssetDatabase::Load((dir / "broken.wav").string());
    FAIL();
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("broken.wav"), std::string::npos) << e.what();
  }
  EXPECT_THROW(AssetDatabase::Load((dir / "missing.wav").string()), Error);
  std::filesystem::remove_all(dir);
}

TEST(Wav, EveryGameSoundIsSmallMonoPcm) {
  std::size_t total = 0;
  int count = 0;
  for (auto& e : std::filesystem::directory_iterator(AssetDatabase::Resolve("sounds"))) {
    if (e.path().extension() != ".wav") continue;
    WavData w = ReadWavFile(e.path().string());
    EXPECT_EQ(w.channels, 1) << e.path();
    EXPECT_EQ(w.sampleRate, 22050) << e.path();
    EXPECT_GT(w.Frames(), 0u) << e.path();
    total += std::filesystem::file_size(e.path());
    ++count;
  }
  // Keeps an empty folder from passing, since the loop would then have checked nothing.
  EXPECT_GE(count, 13);
  EXPECT_LT(total, 700u * 1024) << "the sounds stay well under a megabyte";
}

}  // namespace
