#pragma once
// The CRC-32 that ZIP records for each member (the reflected polynomial 0xEDB88320), with its table
// made when the program is compiled. The standard library only, so that the launcher may include it.

#include <array>
#include <cstddef>
#include <cstdint>

namespace zipformat {

inline constexpr std::array<uint32_t, 256> kCrcTable = [] {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}();

// A CRC-32 taken over bytes given in pieces.
class Crc32 {
 public:
  constexpr void Update(const unsigned char* data, size_t length) {
    for (size_t i = 0; i < length; ++i) value_ = kCrcTable[(value_ ^ data[i]) & 0xFF] ^ (value_ >> 8);
  }
  constexpr uint32_t Value() const { return value_ ^ 0xFFFFFFFFu; }

 private:
  uint32_t value_ = 0xFFFFFFFFu;
};

}  // namespace zipformat
