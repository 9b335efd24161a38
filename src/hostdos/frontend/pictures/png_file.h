// Writing PNG files: indexed (a palette of up to 256 colours) for mode 13h, true colour otherwise.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "frontend/pictures/screen_picture.h"

namespace hostdos::frontend {

// `indices` holds width * height palette indices, `palette` 256 entries of 8-bit red, green, blue.
bool WriteIndexedPng(const std::filesystem::path& file, int width, int height, const uint8_t* indices,
                     const uint8_t* palette, std::string& error);

bool WriteRgbPng(const std::filesystem::path& file, const Picture& picture, std::string& error);

}  // namespace hostdos::frontend
