// Writes an indexed image with its 6-bit palette as an 8-bit indexed PNG.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "image.h"

// Throws on failure. `scale` repeats every pixel scale x scale times.
void WriteIndexedPng(const std::string& path, const Image& image, const std::array<uint8_t, 768>& palette,
                     int scale = 1);
