// The lock cell and the Handle. take() has a fast path (the content is there)
// and a slow one that sleeps on a condition variable, registered for
// interrupts, so that waiting for another operation's end can be interrupted.
#include "streams/handle/Handle.h"

#include <utility>

#include "process/failure/AsyncException.h"
#include "process/failure/Interrupt.h"

namespace tc::streams {

bool isReadableHandleType(HandleType t) noexcept {
  return t == HandleType::ReadHandle || t == HandleType::ReadWriteHandle;
}

bool isWritableHandleType(HandleType t) noexcept {
  return t == HandleType::WriteHandle || t == HandleType::AppendHandle ||
         t == HandleType::ReadWriteHandle;
}

HandleContent HandleLock::take() {
  {
    std::lock_guard<std::mutex> g(m_);
    if (content_) {
      HandleContent c = std::move(*content_);
      content_.reset();
      return c;
    }
  }
  // Registered before the cell's mutex is taken: raising takes the
  // registry's lock and then this mutex (wakeOnInterrupt).
  process::WakeOnInterrupt registration(&HandleLock::wakeOnInterrupt, this);
  std::unique_lock<std::mutex> lk(m_);
  for (;;) {
    if (content_) {
      HandleContent c = std::move(*content_);
      content_.reset();
      return c;
    }
    if (process::claimInterrupt()) throw process::UserInterrupt();
    cv_.wait(lk);
  }
}

void HandleLock::put(HandleContent content) noexcept {
  {
    std::lock_guard<std::mutex> g(m_);
    content_ = std::move(content);
  }
  cv_.notify_one();
}

void HandleLock::wakeOnInterrupt(void* self) noexcept {
  auto* cell = static_cast<HandleLock*>(self);
  std::lock_guard<std::mutex> g(cell->m_);
  cell->cv_.notify_all();
}

void HandleLock::finalize(const std::u32string& name) {
  Finalizer f = std::move(finalizer_);
  finalizer_ = nullptr;
  if (f) f(name, *this);
}

Handle::Handle(std::u32string name, std::shared_ptr<HandleLock> cell)
    : name_(std::move(name)), cell_(std::move(cell)) {}

Handle::Handle(std::u32string name)
    : Handle(std::move(name),
             std::make_shared<HandleLock>(HandleState{
                 FD{}, HandleType::ClosedHandle, nullptr, BufferMode::noBuffering(), nullptr,
                 nullptr, nullptr, nullptr, nullptr, nullptr, Newline::LF, Newline::LF,
                 nullptr})) {}

Handle::~Handle() { cell_->finalize(name_); }

}  // namespace tc::streams
