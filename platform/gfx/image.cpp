/*
 * Moves RGBA8 images between memory, PNG files and encoded bytes through stb_image and
 * stb_image_write. Both readers ask stb for four channels whatever the source holds, copy the
 * result into the vector and free stb's buffer, so an image owns its storage. Reading and writing
 * report failure through an empty image or false, while At throws.
 */
#include "platform/gfx/image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <limits>
#include <stdexcept>

#include "platform/core/log.h"

namespace plat {

Vec4 PixelImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) throw std::out_of_range("PixelImage::At");
  // Rows have no padding: in an image 10 wide, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
  const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool PixelImage::WritePng(const std::string& path) const {
  if (Empty() || !stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    Log::Error("could not write " + path);
    return false;
  }
  return true;
}

PixelImage PixelImage::ReadPng(const std::string& path) {
  PixelImage img;
  int channels = 0;
  stbi_uc* data = stbi_load(path.c_str(), &img.width, &img.height, &channels, 4);
  if (!data) return {};
  img.rgba.assign(data, data + static_cast<std::size_t>(img.width) * img.height * 4);
  stbi_image_free(data);
  return img;
}

PixelImage PixelImage::Decode(std::string_view bytes, long maxPixels) {
  // stb takes the length as an int, so a longer buffer is refused rather than truncated.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    return {};
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  int len = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  // The size is read first, so a small file cannot make a huge allocation.
  if (!stbi_info_from_memory(data, len, &w, &h, &channels)) return {};
  // The limit counts pixels, not bytes: the default of 4096 * 4096 allows 64 MiB of RGBA.
  if (w <= 0 || h <= 0 || static_cast<long>(w) * h > maxPixels) return {};
  PixelImage img;
  stbi_uc* pixels = stbi_load_from_memory(data, len, &img.width, &img.height, &channels, 4);
  if (!pixels) return {};
  img.rgba.assign(pixels, pixels + static_cast<std::size_t>(img.width) * img.height * 4);
  stbi_image_free(pixels);
  return img;
}

}  // namespace plat
