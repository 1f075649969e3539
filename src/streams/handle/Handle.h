// A Handle (the FileHandle form: a name and one lock cell), the state record
// behind it, and the lock cell. The cell holds exactly one HandleState while
// no operation runs and is empty while one runs; it may instead hold the
// finalized marker, a failure raised by every later use. The mutable cells
// of a state are shared by its copies: a change made through one stays when
// the operation that made it fails and the state is put back.
// (The two-sided DuplexHandle form is not built: this program never makes
// one, so haOtherSide is always absent.)
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "process/failure/IOException.h"
#include "streams/buffer/Buffer.h"
#include "streams/handle/BufferMode.h"
#include "streams/device/Device.h"
#include "streams/codec/TextEncoding.h"

namespace tc::streams {

class Handle;
using HandleRef = std::shared_ptr<Handle>;

enum class HandleType {
  ClosedHandle,
  SemiClosedHandle,
  ReadHandle,
  WriteHandle,
  AppendHandle,
  ReadWriteHandle,
};

bool isReadableHandleType(HandleType t) noexcept;
bool isWritableHandleType(HandleType t) noexcept;

enum class Newline { LF, CRLF };

struct NewlineMode {
  Newline inputNL;
  Newline outputNL;
};

inline constexpr NewlineMode universalNewlineMode{Newline::CRLF, Newline::CRLF};

// Capacity of a new character buffer: 2048 code points (8192 bytes).
inline constexpr std::size_t kCharBufferSize = 2048;

// A mutable cell, shared by every copy of the state that holds it.
template <typename T>
using Cell = std::shared_ptr<T>;

template <typename T>
Cell<T> newCell(T value) {
  return std::make_shared<T>(std::move(value));
}

// The decoder's state (every codec here is stateless, so there is none to
// hold) and the byte buffer, as they were before the last decoding step.
struct DecoderState {};
struct LastDecode {
  std::optional<DecoderState> state;
  ByteBuffer buffer;
};

// The spare character buffers of text output: the storage and its capacity.
// BufferListNil is the empty list; BufferListCons puts an entry at the
// front, which is the vector's back.
struct SpareBuffer {
  std::shared_ptr<char32_t[]> raw;
  std::size_t size;
};
using BufferList = std::vector<SpareBuffer>;

class HandleLock;

struct HandleState {
  FD haDevice;                              // 1
  HandleType haType;                        // 2
  Cell<ByteBuffer> haByteBuffer;            // 3
  BufferMode haBufferMode;                  // 4
  Cell<LastDecode> haLastDecode;            // 5
  Cell<CharBuffer> haCharBuffer;            // 6
  Cell<BufferList> haBuffers;               // 7
  std::shared_ptr<TextEncoder> haEncoder;   // 8: present when the type writes
  std::shared_ptr<TextDecoder> haDecoder;   // 9: present when the type reads
  TextEncodingRef haCodec;                  // 10
  Newline haInputNL;                        // 11
  Newline haOutputNL;                       // 12
  std::shared_ptr<HandleLock> haOtherSide;  // 13: always absent here
};

// What the lock cell holds: a state, or the finalized marker.
using HandleContent = std::variant<HandleState, process::IOException>;

// The lock cell. take() waits while an operation holds the content; the wait
// ends with UserInterrupt when an interrupt is asked for.
class HandleLock {
 public:
  using Finalizer = std::function<void(const std::u32string& name, HandleLock& cell)>;

  explicit HandleLock(HandleContent content) : content_(std::move(content)) {}
  HandleLock(const HandleLock&) = delete;
  HandleLock& operator=(const HandleLock&) = delete;

  HandleContent take();
  // Precondition: the cell is empty (this thread took its content).
  void put(HandleContent content) noexcept;

  void attachFinalizer(Finalizer f) { finalizer_ = std::move(f); }
  // Runs the finalizer once, if one is attached.
  void finalize(const std::u32string& name);

 private:
  static void wakeOnInterrupt(void* self) noexcept;

  std::mutex m_;
  std::condition_variable cv_;
  std::optional<HandleContent> content_;
  Finalizer finalizer_;
};

class Handle {
 public:
  // FileHandle: a name and its lock cell. Discarding the Handle runs the
  // cell's finalizer.
  Handle(std::u32string name, std::shared_ptr<HandleLock> cell);
  // A closed Handle of that name: every operation on it fails with
  // "handle is closed".
  explicit Handle(std::u32string name);
  ~Handle();
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  const std::u32string& name() const noexcept { return name_; }
  HandleLock& cell() const noexcept { return *cell_; }
  const std::shared_ptr<HandleLock>& cellRef() const noexcept { return cell_; }

 private:
  std::u32string name_;
  std::shared_ptr<HandleLock> cell_;
};

// What a failure record keeps of h: h itself, by identity, and its name.
inline process::StreamRef streamRef(const HandleRef& h) {
  return h ? process::StreamRef(h, h->name()) : process::StreamRef();
}

}  // namespace tc::streams
