#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <random>
#include <vector>

#include "zipformat/crc32.h"

// The launcher's CRC-32 must be the one the archivers (zlib) write into an archive, however the
// bytes come in pieces.
TEST(ZipCrc32, IsZlibsOverBytesGivenInPieces) {
  zipformat::Crc32 check;
  check.Update(reinterpret_cast<const unsigned char*>("123456789"), 9);
  EXPECT_EQ(check.Value(), 0xCBF43926u);
  EXPECT_EQ(zipformat::Crc32().Value(), 0u) << "no bytes";

  std::mt19937 random(7);
  std::vector<unsigned char> bytes(70000);
  for (unsigned char& b : bytes) b = static_cast<unsigned char>(random());
  zipformat::Crc32 pieces;
  for (size_t at = 0; at < bytes.size();) {
    size_t length = std::min<size_t>(bytes.size() - at, random() % 1500);
    pieces.Update(bytes.data() + at, length);
    at += length;
  }
  EXPECT_EQ(pieces.Value(), crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
}
