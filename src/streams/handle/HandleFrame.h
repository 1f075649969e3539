// The frame of every Handle operation, in this order: hold interrupts back
// (they are still taken while the operation waits for the lock or for the
// device), take the state out of the lock cell, check the Handle's type for
// the wanted direction, run the action, and put a state back on every way
// out: on success the action's state (withHandle) or the state taken
// (withHandle_); on an IOException the state taken, and the failure goes on
// enriched by augmentIOError with the operation's name and the Handle; on any
// other failure (an interrupt included) the state taken, and the failure goes
// on unchanged. Changes made through the state's mutable cells stay. An
// interrupt held back during a successful operation is taken when the frame
// ends, unless interrupts are held back outside it too.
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
// no result; else it returns its result R and the state taken is stored.
template <bool kReplace, typename Action>
auto run(std::u32string_view op, const HandleRef& h, Want want, Action& action) {
  process::MaskInterrupts mask;
  HandleLock& cell = h->cell();
  HandleContent taken = cell.take();
  if (auto* marker = std::get_if<process::IOException>(&taken)) {
    process::IOException failure = *marker;
    cell.put(std::move(taken));
    throw process::augmentIOError(failure, op, streamRef(h));
  }
  const HandleState& st = std::get<HandleState>(taken);
  using Out = std::invoke_result_t<Action&, const HandleState&>;
  try {
    checkHandleType(st, want);
    if constexpr (kReplace && std::is_same_v<Out, HandleState>) {
      HandleState next = action(st);
      cell.put(std::move(next));
      return;
    } else if constexpr (kReplace) {
      Out out = action(st);
      cell.put(std::move(out.first));
      return std::move(out.second);
    } else if constexpr (std::is_void_v<Out>) {
      action(st);
      cell.put(std::move(taken));
      return;
    } else {
      Out r = action(st);
      cell.put(std::move(taken));
      return r;
    }
  } catch (const process::IOException& e) {
    cell.put(std::move(taken));
    throw process::augmentIOError(e, op, streamRef(h));
  } catch (...) {
    cell.put(std::move(taken));
    throw;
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
