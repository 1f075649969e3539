// The frame of every Handle operation, in this order: hold interrupts back
// (they are still taken while the operation waits for the lock or for the
// device), borrow the state in its lock cell, check the Handle's type for
// the wanted direction, run the action, and give the cell back on every way
// out: on success holding the action's state (withHandle) or the state
// borrowed (withHandle_); on an IOException holding the state borrowed, and
// the failure goes on enriched by augmentIOError with the operation's name
// and the Handle; on any other failure (an interrupt included) holding the
// state borrowed, and the failure goes on unchanged. Changes made through
// the state's mutable cells stay. An interrupt held back during a
// successful operation is taken when the frame ends, unless interrupts are
// held back outside it too.
#pragma once

#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "process/failure/IOException.h"
#include "process/failure/Interrupt.h"
#include "streams/handle/Handle.h"

namespace tc::streams {

namespace frame {

enum class Want { Any, Writable, Readable };

// The type check of wantWritableHandle and wantReadableHandle_. A
// ReadWriteHandle would first turn its buffers to the wanted direction; this
// program has none, and turning buffers is not built, so such a Handle is
// refused unless its buffers already face the wanted way.
void checkHandleType(const HandleState& st, Want want);

// The frame around action(const HandleState&). With kReplace the action
// returns the state to store: std::pair<HandleState, R>, or HandleState for
// no result; else it returns its result R and the state stays as it was.
// The action works on the state in its cell, borrowed in place: it cannot
// change the record (only what its mutable cells hold), so on every way
// out but a successful kReplace the cell holds the record it held before.
// The borrow ends, and the Handle is free again, before a failure is
// enriched: the catch below runs after the guard's scope has unwound.
template <bool kReplace, typename Action>
auto run(std::u32string_view op, const HandleRef& h, Want want, Action& action) {
  process::MaskInterrupts mask;
  using Out = std::invoke_result_t<Action&, const HandleState&>;
  try {
    HandleLock::Borrow borrowed(h->cell());
    HandleContent& content = borrowed.content();
    HandleState* st = std::get_if<HandleState>(&content);
    if (!st) throw std::get<process::IOException>(content);  // the finalized marker
    checkHandleType(*st, want);
    if constexpr (kReplace && std::is_same_v<Out, HandleState>) {
      *st = action(std::as_const(*st));
    } else if constexpr (kReplace) {
      Out out = action(std::as_const(*st));
      *st = std::move(out.first);
      return std::move(out.second);
    } else {
      return action(std::as_const(*st));
    }
  } catch (const process::IOException& e) {
    throw process::augmentIOError(e, op, streamRef(h));
  }
}

// After the frame: an interrupt held back while it ran is taken now.
template <typename F>
auto thenCheckInterrupt(F&& f) {
  if constexpr (std::is_void_v<decltype(f())>) {
    f();
    process::checkInterrupt();
  } else {
    auto r = f();
    process::checkInterrupt();
    return r;
  }
}

}  // namespace frame

// action(const HandleState&) -> std::pair<HandleState, R>, or HandleState
// for no result: the returned state is stored.
template <typename Action>
auto withHandle(std::u32string_view op, const HandleRef& h, Action&& action) {
  return frame::thenCheckInterrupt(
      [&] { return frame::run<true>(op, h, frame::Want::Any, action); });
}

// action(const HandleState&) -> R: the state taken is stored back.
template <typename Action>
auto withHandle_(std::u32string_view op, const HandleRef& h, Action&& action) {
  return frame::thenCheckInterrupt(
      [&] { return frame::run<false>(op, h, frame::Want::Any, action); });
}

template <typename Action>
auto wantWritableHandle(std::u32string_view op, const HandleRef& h, Action&& action) {
  return frame::thenCheckInterrupt(
      [&] { return frame::run<false>(op, h, frame::Want::Writable, action); });
}

template <typename Action>
auto wantReadableHandle_(std::u32string_view op, const HandleRef& h, Action&& action) {
  return frame::thenCheckInterrupt(
      [&] { return frame::run<false>(op, h, frame::Want::Readable, action); });
}

}  // namespace tc::streams
