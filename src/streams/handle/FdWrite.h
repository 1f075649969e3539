// Writing out a byte buffer to an FD through the I/O worker pool.
#pragma once

#include <cstddef>
#include <string_view>

#include "streams/buffer/Buffer.h"
#include "streams/device/Device.h"

namespace tc::streams {

// One device write of k bytes at p + offset: the count written; -1 raises
// errnoToIOError(location, e).
std::size_t writeRawBufferPtr(std::u32string_view location, const FD& fd, const std::uint8_t* p,
                              std::size_t offset, std::size_t k);

// Writes k bytes at p, repeating after partial writes, in order. written
// counts what the device has taken, also when a later write fails. A device
// that takes 0 bytes kMaxZeroWrites times in a row fails with EIO.
void fdWrite(const FD& fd, const std::uint8_t* p, std::size_t k, std::size_t& written);
inline constexpr int kMaxZeroWrites = 64;

// Writes out bb: its bytes go to the device and it comes back empty (bufL =
// bufR = 0). written as for fdWrite.
ByteBuffer writeBuf(const FD& fd, const ByteBuffer& bb, std::size_t& written);

}  // namespace tc::streams
