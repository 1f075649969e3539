// hSetBuffering: a request for the mode already set does nothing beyond the
// lock; otherwise a readable console has its line input switched on for the
// buffered modes, the spare list is emptied and the mode stored. Nothing is
// flushed or resized.
#include "streams/handle/Buffering.h"

#include "streams/handle/HandleFrame.h"

namespace tc::streams {

void hSetBuffering(const HandleRef& h, BufferMode mode) {
  withHandle(U"hSetBuffering", h, [&](const HandleState& st) -> HandleState {
    // 1. A closed Handle is refused; a semi-closed one passes.
    if (st.haType == HandleType::ClosedHandle) process::ioError(process::ioe_closedHandle());
    // 2. The mode is set already.
    if (mode == st.haBufferMode) return st;
    // 3. A block size must be positive.
    if (mode.kind == BufferMode::Kind::BlockBuffering && mode.size && *mode.size <= 0) {
      process::ioError(process::ioe_bufsiz(*mode.size));
    }
    // 4. and 5. A readable console gets its line input for the buffered
    // modes; NoBuffering leaves the console as it is.
    const bool isTty = isTerminal(st.haDevice);
    if (isTty && isReadableHandleType(st.haType) &&
        mode.kind != BufferMode::Kind::NoBuffering) {
      setRaw(st.haDevice, RawMode::Off);
    }
    // 6. Empty the spare list.
    st.haBuffers->clear();
    // 7. The new mode.
    HandleState next = st;
    next.haBufferMode = mode;
    return next;
  });
}

}  // namespace tc::streams
