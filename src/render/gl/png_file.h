// Writes an image to a PNG file (screenshots).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace hd {

/// `rgba`: `width` × `height` pixels of 4 bytes, top row first. False with `error` naming the file when
/// it cannot be written.
bool writePng(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error);

}  // namespace hd
