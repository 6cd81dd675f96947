/*
 * Turns WAV bytes into samples and back. ReadWav walks the chunks, takes the format and the data
 * and skips the others; the file functions put stream I/O around it and EncodeWav. Numbers are
 * built and split byte by byte, lowest first, so the host's byte order does not matter. Reading
 * reports trouble by throwing Error, WriteWavFile by returning false.
 */
#include "platform/audio/wav.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/core/error.h"

namespace plat {
namespace {
// The top byte is made unsigned before its shift; as an int, 0x80 and above would reach the sign
// bit.
std::uint32_t U32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
void Put32(std::vector<std::uint8_t>& o, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) o.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& o, std::uint16_t v) {
  o.push_back(static_cast<std::uint8_t>(v));
  o.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutTag(std::vector<std::uint8_t>& o, const char* tag) {
  for (int i = 0; i < 4; ++i) o.push_back(static_cast<std::uint8_t>(tag[i]));
}
}  // namespace

WavData ReadWav(const std::vector<std::uint8_t>& b) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
      std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    throw Error("not a RIFF WAVE file");
  WavData w;
  bool haveFormat = false, haveData = false;
  std::size_t pos = 12;
  // Fewer than 8 bytes cannot hold a chunk header, so a short tail ends the walk without an error.
  while (pos + 8 <= b.size()) {
    const std::uint8_t* h = b.data() + pos;
    std::uint32_t size = U32(h + 4);
    std::size_t body = pos + 8;
    // body is at most b.size() here, so this subtraction cannot wrap, while body + size could
    // where size_t has 32 bits.
    if (size > b.size() - body) throw Error("a chunk runs past the end of the file");
    if (std::memcmp(h, "fmt ", 4) == 0) {
      // The fields used below reach up to byte 15 of the body.
      if (size < 16) throw Error("the format chunk is too short");
      const std::uint8_t* f = b.data() + body;
      std::uint16_t format = U16(f), channels = U16(f + 2), bits = U16(f + 14);
      std::uint32_t rate = U32(f + 4);
      if (format != 1)
        throw Error("only PCM WAV files are read (format " + std::to_string(format) + ")");
      if (bits != 16)
        throw Error("only 16-bit samples are read (" + std::to_string(bits) + " bits)");
      if (channels != 1 && channels != 2) throw Error("only mono or stereo is read");
      if (rate < 1000 || rate > 192000)
        throw Error("sample rate out of range: " + std::to_string(rate));
      w.channels = channels;
      w.sampleRate = static_cast<int>(rate);
      haveFormat = true;
    } else if (std::memcmp(h, "data", 4) == 0) {
      // Until the format is read the channel count is 0, and the division by frameBytes below
      // would be by zero.
      if (!haveFormat) throw Error("the data chunk comes before the format chunk");
      std::size_t frameBytes = 2u * w.channels;
      // Whole frames only: 7 bytes of stereo give 7 / 4 = 1 frame, so 2 samples, and the last 3
      // bytes are dropped.
      std::size_t n = (size / frameBytes) * w.channels;
      w.samples.resize(n);
      for (std::size_t i = 0; i < n; ++i)
        w.samples[i] = static_cast<std::int16_t>(U16(b.data() + body + 2 * i));
      haveData = true;
    }
    // A body of 5 bytes advances by 6. If the final pad byte is absent, pos lands past the end and
    // the loop stops.
    pos = body + size + (size & 1);  // chunks are padded to even sizes
  }
  if (!haveFormat) throw Error("no format chunk");
  if (!haveData) throw Error("no data chunk");
  return w;
}

WavData ReadWavFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error(path + ": file not found");
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  try {
    return ReadWav(bytes);
  } catch (const Error& e) {
    // ReadWav sees only bytes, so the path is added here.
    throw Error(path + ": " + e.what());
  }
}

// 100 stereo frames make 400 data bytes, a RIFF size of 436 and 444 bytes in all. Samples of 2
// bytes keep the data even, so no padding is written.
std::vector<std::uint8_t> EncodeWav(const WavData& w) {
  std::vector<std::uint8_t> o;
  std::uint32_t dataBytes = static_cast<std::uint32_t>(w.samples.size() * 2);
  o.reserve(44 + dataBytes);
  PutTag(o, "RIFF");
  // Counts what follows this field: 4 for the WAVE tag, 24 for the format chunk, 8 for the data
  // header, then the data.
  Put32(o, 36 + dataBytes);
  PutTag(o, "WAVE");
  PutTag(o, "fmt ");
  Put32(o, 16);
  Put16(o, 1);
  Put16(o, static_cast<std::uint16_t>(w.channels));
  Put32(o, static_cast<std::uint32_t>(w.sampleRate));
  Put32(o, static_cast<std::uint32_t>(w.sampleRate * w.channels * 2));
  Put16(o, static_cast<std::uint16_t>(w.channels * 2));
  Put16(o, 16);
  PutTag(o, "data");
  Put32(o, dataBytes);
  for (std::int16_t s : w.samples) Put16(o, static_cast<std::uint16_t>(s));
  return o;
}

bool WriteWavFile(const std::string& path, const WavData& w) {
  std::vector<std::uint8_t> bytes = EncodeWav(w);
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.flush();  // a full disk shows only when the buffer goes out
  return static_cast<bool>(out);
}

}  // namespace plat
