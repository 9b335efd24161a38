// The screenshots of input scripts, read back as the palette indices of the screen.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace test_support {

// The 320 x 200 palette indices of an indexed PNG written by `shot`; empty when the file is missing
// or is no such picture.
std::vector<uint8_t> ReadShot(const std::filesystem::path& file);

}  // namespace test_support
