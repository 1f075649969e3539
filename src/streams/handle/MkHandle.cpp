// mkHandle, the standard Handles' finalizer, and the making of one standard
// Handle.
#include "streams/handle/MkHandle.h"

#include <utility>

#include "streams/handle/FdWrite.h"

namespace tc::streams {

HandleRef mkHandle(const FD& dev, std::u32string name, HandleType type, Buffered buffered,
                   TextEncodingRef codec, NewlineMode nl, HandleLock::Finalizer finalizer) {
  // 1. Codec.
  std::shared_ptr<TextDecoder> decoder;
  std::shared_ptr<TextEncoder> encoder;
  if (codec) {
    if (isReadableHandleType(type)) decoder = codec->mkTextDecoder();
    if (isWritableHandleType(type)) encoder = codec->mkTextEncoder();
  }
  // 2. Byte buffer.
  const BufferState state =
      type == HandleType::ReadHandle ? BufferState::ReadBuffer : BufferState::WriteBuffer;
  Cell<ByteBuffer> byteCell = newCell(newBuffer(dev, state));
  // 3. Character buffer.
  Cell<CharBuffer> charCell = newCell(CharBuffer::make(kCharBufferSize, state));
  // 4. Mode.
  BufferMode mode = BufferMode::noBuffering();
  if (buffered == Buffered::Yes) {
    mode = isTerminal(dev) ? BufferMode::lineBuffering() : BufferMode::blockBuffering();
  }
  // 5. Spare list.
  Cell<BufferList> spares = newCell(BufferList{});
  // 6. The state in a new lock cell.
  auto cell = std::make_shared<HandleLock>(HandleState{
      dev, type, std::move(byteCell), mode, std::move(charCell),
      std::move(spares), std::move(encoder), std::move(decoder), std::move(codec), nl.inputNL,
      nl.outputNL, nullptr});
  // 7. Finalizer.
  if (finalizer) cell->attachFinalizer(std::move(finalizer));
  // 8. FileHandle.
  return std::make_shared<Handle>(std::move(name), std::move(cell));
}

void stdHandleFinalizer(const std::u32string& name, HandleLock& cell) {
  // 1. The state.
  HandleLock::Borrow borrowed(cell);
  HandleContent& content = borrowed.content();
  if (auto* st = std::get_if<HandleState>(&content)) {
    // 2. Pending output goes to the device; a failure cannot be reported
    // from here, and the Handle is finalized all the same.
    const ByteBuffer bb = *st->haByteBuffer;
    if (bb.bufState == BufferState::WriteBuffer && !bb.isEmpty()) {
      try {
        std::size_t written = 0;
        *st->haByteBuffer = writeBuf(st->haDevice, bb, written);
      } catch (const process::IOException&) {
      }
    }
    // 3. The codecs.
    if (st->haType != HandleType::ClosedHandle) {
      if (st->haDecoder) st->haDecoder->close();
      if (st->haEncoder) st->haEncoder->close();
    }
  }
  // 4. The finalized marker.
  content = process::ioe_finalizedHandle(name);
}

HandleRef mkStdHandle(int fd) {
  static const char32_t* const names[] = {U"<stdin>", U"<stdout>", U"<stderr>"};
  // 1. Binary mode; the result is ignored.
  deviceOps().setBinaryMode(fd);
  // 2. The locale codec.
  TextEncodingRef codec = getLocaleEncoding();
  // 3. The Handle: stdin is a buffered reader, stdout a buffered writer,
  // stderr an unbuffered writer (no console test).
  const HandleType type = fd == 0 ? HandleType::ReadHandle : HandleType::WriteHandle;
  return mkHandle(FD{fd, 0}, names[fd], type, fd != 2 ? Buffered::Yes : Buffered::No,
                  std::move(codec), universalNewlineMode,
                  &stdHandleFinalizer);
}

}  // namespace tc::streams
