/*
 * Hands `rgba` to stb_image_write as rows of `width * 4` bytes without padding; `error` is set
 * only on failure.
 */
#include "render/gl/png_file.h"

#include <stb_image_write.h>

namespace hd {

bool writePng(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error) {
  if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
    error = path.string() + ": cannot write the PNG file";
    return false;
  }
  return true;
}

}  // namespace hd
