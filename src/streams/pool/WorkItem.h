// The record of one device request, owned by the I/O worker pool from its
// submission until its worker has finished it: in a queue slot until a
// worker takes it, then in that worker.
#pragma once

#include <atomic>
#include <cstdint>

namespace tc::streams {

// workKind flags. This program submits reads and writes on descriptors that
// are not sockets; delay and procedure items are never made.
inline constexpr std::uint32_t WORK_READ = 1;
inline constexpr std::uint32_t WORK_WRITE = 2;
inline constexpr std::uint32_t WORK_DELAY = 4;
inline constexpr std::uint32_t WORK_SOCKET = 8;
inline constexpr std::uint32_t WORK_PROC = 16;

// Receives the outcome: request number, descriptor, byte count (or -1),
// buffer address, C library error number (0 when none).
using CompletionProc = void (*)(std::uint32_t requestID, int fd, std::int32_t count, void* buf,
                                int errnum);

// Copies carry the flag's value: the queue holds items by value, and a
// worker works on its own copy (the one in the list of items being worked
// on).
struct WorkItem {
  WorkItem() = default;
  WorkItem(const WorkItem& o) noexcept { *this = o; }
  WorkItem& operator=(const WorkItem& o) noexcept {
    workKind = o.workKind;
    workData.fd = o.workData.fd;
    workData.len = o.workData.len;
    workData.buf = o.workData.buf;
    requestID = o.requestID;
    onCompletion = o.onCompletion;
    abandonOp.store(o.abandonOp.load(std::memory_order_relaxed), std::memory_order_relaxed);
    link = o.link;
    return *this;
  }

  std::uint32_t workKind = 0;
  struct {
    int fd = -1;
    std::uint32_t len = 0;
    void* buf = nullptr;
  } workData;
  std::uint32_t requestID = 0;
  CompletionProc onCompletion = nullptr;
  // Set when the asking thread no longer waits for the outcome; read by the
  // worker, set by abandonWorkRequest under the list lock.
  std::atomic<std::uint32_t> abandonOp{0};
  WorkItem* link = nullptr;  // next item being worked on
};

}  // namespace tc::streams
