// The in-memory device.
#include "FakeDevice.h"

#include <cstring>

namespace tc::streams::testing {

// A worker may still be inside a read that its asker abandoned.
FakeDevice::~FakeDevice() { close(); }

// Ends a waiting read and returns when none is left inside read(). Without that wait the
// destructor would free the mutex and queue under a running read. Nothing here clears closing_, so
// later reads return 0 bytes.
void FakeDevice::close() {
  std::unique_lock<std::mutex> lk(m_);
  closing_ = true;
  cv_.notify_all();
  cv_.wait(lk, [this] { return inFlight_ == 0; });
}

// Wakes nobody: a read held at a Block step needs releaseRead() or close() first.
void FakeDevice::waitIdle() {
  std::unique_lock<std::mutex> lk(m_);
  cv_.wait(lk, [this] { return inFlight_ == 0; });
}

// Queue the steps before the read: read() does not wait on an empty queue but returns 0 bytes at
// once.
void FakeDevice::deliver(std::string bytes) {
  std::lock_guard<std::mutex> g(m_);
  reads_.push_back({ReadStep::Bytes, std::move(bytes), 0, 0});
}
void FakeDevice::failRead(int e) {
  std::lock_guard<std::mutex> g(m_);
  reads_.push_back({ReadStep::Error, {}, e});
}
void FakeDevice::endOfInput() {
  std::lock_guard<std::mutex> g(m_);
  reads_.push_back({ReadStep::Eof, {}});
}
void FakeDevice::abortedRead() {
  std::lock_guard<std::mutex> g(m_);
  reads_.push_back({ReadStep::Aborted, {}});
}
void FakeDevice::blockRead() {
  std::lock_guard<std::mutex> g(m_);
  reads_.push_back({ReadStep::Block, {}});
}
void FakeDevice::releaseRead() {
  std::lock_guard<std::mutex> g(m_);
  // A count that a blocked read compares with the value it saw on blocking. A release made earlier
  // has no effect, so call waitUntilBlocked() first.
  ++releases_;
  cv_.notify_all();
}
void FakeDevice::waitUntilBlocked() {
  std::unique_lock<std::mutex> lk(m_);
  cv_.wait(lk, [this] { return blocked_; });
}
int FakeDevice::readCalls() const {
  std::lock_guard<std::mutex> g(m_);
  return readCalls_;
}

void FakeDevice::takeOnly(std::size_t k) {
  std::lock_guard<std::mutex> g(m_);
  writeScript_.push_back({false, k, 0});
}
void FakeDevice::failWrite(int e) {
  std::lock_guard<std::mutex> g(m_);
  writeScript_.push_back({true, 0, e});
}
std::vector<std::string> FakeDevice::writes() const {
  std::lock_guard<std::mutex> g(m_);
  std::vector<std::string> out;
  for (const WriteCall& c : writeCalls_) {
    // Failed and zero-byte calls drop out; of a partial one the part taken is kept.
    if (c.result > 0) out.push_back(c.offered.substr(0, static_cast<std::size_t>(c.result)));
  }
  return out;
}
std::vector<FakeDevice::WriteCall> FakeDevice::writeCalls() const {
  std::lock_guard<std::mutex> g(m_);
  return writeCalls_;
}

int FakeDevice::lineInputCalls() const {
  std::lock_guard<std::mutex> g(m_);
  return lineInputCalls_;
}
int FakeDevice::consoleTests() const {
  std::lock_guard<std::mutex> g(m_);
  return consoleTests_;
}

platform::IoResult FakeDevice::read(int, void* buf, std::size_t len) {
  std::unique_lock<std::mutex> lk(m_);
  ++readCalls_;
  ++inFlight_;
  lastReadAborted_ = false;
  platform::IoResult r{0, 0};
  for (;;) {
    if (closing_ || reads_.empty()) break;
    ReadStep& step = reads_.front();
    if (step.kind == ReadStep::Block) {
      blocked_ = true;
      cv_.notify_all();
      const int seen = releases_;
      cv_.wait(lk, [&] { return closing_ || releases_ != seen; });
      blocked_ = false;
      if (!reads_.empty()) reads_.pop_front();
      // A Block step yields no result of its own; the same read goes on to the next step.
      // blockRead() and then deliver("a") give one read that waits and returns "a".
      continue;
    }
    if (step.kind == ReadStep::Bytes) {
      const std::size_t left = step.bytes.size() - step.taken;
      const std::size_t n = left < len ? left : len;
      std::memcpy(buf, step.bytes.data() + step.taken, n);
      r = {static_cast<long>(n), 0};
      // With "hello" queued and len 3, this read returns 3 bytes and the next the other 2; the
      // step is removed when used up.
      step.taken += n;
      if (step.taken == step.bytes.size()) reads_.pop_front();
    } else if (step.kind == ReadStep::Error) {
      r = {-1, step.error};
      reads_.pop_front();
    } else {
      // End of input and an aborted read both return a count of 0 with no error; this flag tells
      // them apart, until the next read clears it.
      lastReadAborted_ = step.kind == ReadStep::Aborted;
      reads_.pop_front();
    }
    break;
  }
  --inFlight_;
  cv_.notify_all();
  return r;
}

platform::IoResult FakeDevice::write(int, const void* buf, std::size_t len) {
  std::lock_guard<std::mutex> g(m_);
  WriteCall call{std::string(static_cast<const char*>(buf), len), static_cast<long>(len)};
  platform::IoResult r{static_cast<long>(len), 0};
  if (!writeScript_.empty()) {
    // One step serves one call. A take of len or more leaves the full result.
    const WriteStep step = writeScript_.front();
    writeScript_.pop_front();
    if (step.fail) {
      r = {-1, step.error};
    } else if (step.take < len) {
      r = {static_cast<long>(step.take), 0};
    }
    call.result = r.count;
  }
  writeCalls_.push_back(std::move(call));
  return r;
}

bool FakeDevice::isConsole(int) {
  std::lock_guard<std::mutex> g(m_);
  ++consoleTests_;
  return console;
}

bool FakeDevice::setLineInput(int) {
  std::lock_guard<std::mutex> g(m_);
  ++lineInputCalls_;
  return lineInputWorks;
}

bool FakeDevice::readAborted(int, std::size_t) {
  std::lock_guard<std::mutex> g(m_);
  return lastReadAborted_;
}

}  // namespace tc::streams::testing
