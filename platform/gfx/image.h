#pragma once
// An RGBA8 image, top row first, as read back from a framebuffer.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace plat {

struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4, top row first

  bool Empty() const { return width <= 0 || height <= 0; }
  // Pixel at (x, y) counted from the top left, channels in [0, 1].
  Vec4 At(int x, int y) const;
  // False (with a logged error) when the file cannot be written.
  bool WritePng(const std::string& path) const;
  // The image in a PNG file (any channel count, widened to RGBA8); empty
  // when the file is missing or not a PNG.
  static PixelImage ReadPng(const std::string& path);
  // A PNG or JPEG held in memory, widened to RGBA8; empty when the bytes
  // are not such an image or it is larger than `maxPixels`.
  static PixelImage Decode(std::string_view bytes, long maxPixels = 4096L * 4096L);
};

}  // namespace plat
