// A Handle (the FileHandle form: a name and one lock cell), the state record
// behind it, and the lock cell. The cell holds one HandleState, which an
// operation borrows in place while it holds the cell's lock; it may instead
// hold the finalized marker, a failure raised by every later use. The
// mutable cells of a state are shared by its copies: a change made through
// one stays when the operation that made it fails.
// (The two-sided DuplexHandle form is not built: this program never makes
// one, so haOtherSide is always absent.)
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/Platform.h"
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
  FD haDevice;
  HandleType haType;
  Cell<ByteBuffer> haByteBuffer;
  BufferMode haBufferMode;
  // haLastDecode (the decoder's state and the byte buffer as they were
  // before the last decoding step) is not kept: only a rewind of decoded
  // input would read it, and nothing in this program rewinds.
  Cell<CharBuffer> haCharBuffer;
  Cell<BufferList> haBuffers;
  std::shared_ptr<TextEncoder> haEncoder;   // present when the type writes
  std::shared_ptr<TextDecoder> haDecoder;   // present when the type reads
  TextEncodingRef haCodec;
  Newline haInputNL;
  Newline haOutputNL;
  std::shared_ptr<HandleLock> haOtherSide;  // always absent here
};

// What the lock cell holds: a state, or the finalized marker.
using HandleContent = std::variant<HandleState, process::IOException>;

// The lock cell. Its content stays in place: an operation borrows it for
// the life of a Borrow guard, and a second thread waits until the guard
// ends. The wait ends with UserInterrupt when an interrupt is asked for.
class HandleLock {
 public:
  using Finalizer = std::function<void(const std::u32string& name, HandleLock& cell)>;

  explicit HandleLock(HandleContent content) : content_(std::move(content)) {}
  HandleLock(const HandleLock&) = delete;
  HandleLock& operator=(const HandleLock&) = delete;

  // The content, held by this thread alone from construction (which waits
  // while another operation holds it) to destruction, which gives the cell
  // back on every way out of the guard's scope.
  class Borrow {
   public:
    explicit Borrow(HandleLock& cell) : cell_(cell) { cell_.lock(); }
    ~Borrow() { cell_.unlock(); }
    Borrow(const Borrow&) = delete;
    Borrow& operator=(const Borrow&) = delete;
    HandleContent& content() const noexcept { return cell_.content_; }

   private:
    HandleLock& cell_;
  };

  void attachFinalizer(Finalizer f) { finalizer_ = std::move(f); }
  // Runs the finalizer once, if one is attached.
  void finalize(const std::u32string& name);

 private:
  // The lock word: kHeld while an operation holds the content; above it the
  // number of threads waiting for it (so that giving it back calls the
  // kernel only when one waits); above that a count of the wake-ups given
  // for interrupts, modulo 2^16, so that a waiter that found no interrupt
  // and then sleeps on the word's old value is woken by the change.
  static constexpr std::uint32_t kHeld = 1;
  static constexpr std::uint32_t kOneWaiter = 2;
  static constexpr std::uint32_t kWaiters = 0xFFFE;
  static constexpr std::uint32_t kOneWake = 0x10000;

  // Free is kHeld clear, whatever the counts above it hold: a wake-up count
  // left by an interrupt must not send every later lock the slow way.
  void lock() {
    std::uint32_t v = word_.load(std::memory_order_relaxed);
    if ((v & kHeld) != 0 ||
        !word_.compare_exchange_strong(v, v | kHeld, std::memory_order_acquire,
                                       std::memory_order_relaxed)) {
      lockContended();
    }
  }
  void lockContended();
  void unlock() noexcept {
    if (word_.fetch_and(~kHeld, std::memory_order_release) & kWaiters) {
      platform::wakeOneWord(word_);
    }
  }
  static void wakeOnInterrupt(void* self) noexcept;

  std::atomic<std::uint32_t> word_{0};
  HandleContent content_;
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
