// Reading and writing 16- and 32-bit units in a stated byte order.
#pragma once

#include <cstdint>

namespace tc::streams {

// Loads and stores units byte by byte, so the result doesn't depend on the machine's own byte
// order and p needs no alignment. The caller must ensure that p has 2 or 4 bytes.
enum class ByteOrder { LittleEndian, BigEndian };

template <ByteOrder Order>
std::uint32_t loadUnit16(const std::uint8_t* p) noexcept {
  return Order == ByteOrder::LittleEndian ? p[0] | (std::uint32_t(p[1]) << 8)
                                          : p[1] | (std::uint32_t(p[0]) << 8);
}

template <ByteOrder Order>
void storeUnit16(std::uint8_t* p, std::uint32_t u) noexcept {
  // Bits of u above the low 16 are dropped.
  const auto lo = static_cast<std::uint8_t>(u), hi = static_cast<std::uint8_t>(u >> 8);
  p[0] = Order == ByteOrder::LittleEndian ? lo : hi;
  p[1] = Order == ByteOrder::LittleEndian ? hi : lo;
}

template <ByteOrder Order>
std::uint32_t loadUnit32(const std::uint8_t* p) noexcept {
  // Each byte is widened before its shift, because a promoted int could overflow at 24.
  return Order == ByteOrder::LittleEndian
             ? p[0] | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                   (std::uint32_t(p[3]) << 24)
             : p[3] | (std::uint32_t(p[2]) << 8) | (std::uint32_t(p[1]) << 16) |
                   (std::uint32_t(p[0]) << 24);
}

template <ByteOrder Order>
void storeUnit32(std::uint8_t* p, std::uint32_t v) noexcept {
  for (int k = 0; k < 4; ++k) {
    const auto b = static_cast<std::uint8_t>(v >> (8 * k));
    // For 0x0001F600, big-endian order stores 00 01 F6 00 and little-endian 00 F6 01 00.
    p[Order == ByteOrder::LittleEndian ? k : 3 - k] = b;
  }
}

}  // namespace tc::streams
