// Recovery from a refused element: raise in ErrorOnCodingFailure, skip the one
// element at bufL in IgnoreCodingFailure.
#include "streams/codec/Recovery.h"

#include <cassert>

#include "process/failure/IOException.h"

namespace tc::streams {

void recoverDecode(CodingFailureMode mode, ByteBuffer& input, CharBuffer& /*output*/) {
  if (mode == CodingFailureMode::ErrorOnCodingFailure) {
    process::ioError(process::ioe_invalidByteSequence());
  }
  assert(!input.isEmpty());
  ++input.bufL;
}

void recoverEncode(CodingFailureMode mode, CharBuffer& input, ByteBuffer& /*output*/) {
  if (mode == CodingFailureMode::ErrorOnCodingFailure) {
    process::ioError(process::ioe_invalidCharacter());
  }
  assert(!input.isEmpty());
  ++input.bufL;
}

}  // namespace tc::streams
