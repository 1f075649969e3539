// The byte level of output: one device write per request, repeated until the
// device has taken every byte.
#include "streams/handle/FdWrite.h"

#include <cerrno>

#include "process/failure/IOException.h"
#include "streams/codec/ForeignText.h"
#include "streams/pool/IOManager.h"

namespace tc::streams {

std::size_t writeRawBufferPtr(std::u32string_view location, const FD& fd, const std::uint8_t* p,
                              std::size_t offset, std::size_t k) {
  const DescriptorKind kind = fd.fdIsSocket_ != 0 ? DescriptorKind::Socket : DescriptorKind::File;
  const platform::IoResult r = asyncWrite(fd.fdFD, kind, k, p + offset);
  if (r.count == -1) {
    process::ioError(errnoFailure(std::u32string(location), r.error));
  }
  return static_cast<std::size_t>(r.count);
}

void fdWrite(const FD& fd, const std::uint8_t* p, std::size_t k, std::size_t& written) {
  int zeroWrites = 0;
  while (k > 0) {
    std::size_t r = writeRawBufferPtr(U"fdWrite", fd, p, 0, k);
    if (r > k) r = k;  // a device never takes more than it was given
    if (r == 0) {
      // Asked again and again, a device that takes nothing would hold the
      // operation for ever: after kMaxZeroWrites it counts as failed.
      if (++zeroWrites == kMaxZeroWrites) {
        process::ioError(errnoFailure(U"fdWrite", EIO));
      }
      continue;
    }
    zeroWrites = 0;
    written += r;
    p += r;
    k -= r;
  }
}

ByteBuffer writeBuf(const FD& fd, const ByteBuffer& bb, std::size_t& written) {
  fdWrite(fd, bb.data() + bb.bufL, bb.bufR - bb.bufL, written);
  ByteBuffer out = bb;
  out.bufL = out.bufR = 0;
  return out;
}

}  // namespace tc::streams
