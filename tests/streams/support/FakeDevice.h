// An in-memory device for the stream tests: every write is recorded with the
// bytes the device took, reads deliver scripted steps (bytes, an error, the
// end of input, a console read aborted by a console event, or a read that
// blocks until released), and the console answers as told. Installed for the
// lifetime of a ScopedDevice.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "streams/device/Device.h"

namespace tc::streams::testing {

class FakeDevice final : public DeviceOps {
 public:
  struct WriteCall {
    std::string offered;
    long result;  // bytes taken, or -1
  };

  ~FakeDevice() override;

  // Releases every blocked read, makes later reads the end of input, and
  // waits until no device call runs.
  void close();
  // Waits until no device call runs.
  void waitIdle();

  // Read script, one step per device read; with no step left a read is the
  // end of input. A chunk longer than the read's room is split.
  void deliver(std::string bytes);
  void failRead(int e);
  void endOfInput();
  void abortedRead();  // 0 bytes, and readAborted answers true
  void blockRead();    // waits until releaseRead(), then goes on with the script
  void releaseRead();
  void waitUntilBlocked();  // until a read waits at a blockRead step
  int readCalls() const;

  // Write script, one step per device write; with no step left a write
  // takes every byte.
  void takeOnly(std::size_t k);
  void failWrite(int e);
  std::vector<std::string> writes() const;  // bytes taken, one entry per write that took some
  std::vector<WriteCall> writeCalls() const;

  // Console.
  bool console = false;
  bool lineInputWorks = true;
  int lineInputCalls() const;
  int consoleTests() const;

  platform::IoResult read(int fd, void* buf, std::size_t len) override;
  platform::IoResult write(int fd, const void* buf, std::size_t len) override;
  bool isConsole(int fd) override;
  bool setLineInput(int fd) override;
  bool readAborted(int fd, std::size_t len) override;
  void setBinaryMode(int) override {}

 private:
  struct ReadStep {
    enum Kind { Bytes, Error, Eof, Aborted, Block } kind;
    std::string bytes;
    int error = 0;
    std::size_t taken = 0;  // bytes of `bytes` already delivered
  };
  struct WriteStep {
    bool fail;
    std::size_t take;
    int error;
  };

  mutable std::mutex m_;
  std::condition_variable cv_;
  std::deque<ReadStep> reads_;
  std::deque<WriteStep> writeScript_;
  std::vector<WriteCall> writeCalls_;
  int readCalls_ = 0;
  int releases_ = 0;
  bool blocked_ = false;
  bool lastReadAborted_ = false;
  bool closing_ = false;
  int inFlight_ = 0;
  int lineInputCalls_ = 0;
  int consoleTests_ = 0;
};

// Installs a device for its lifetime.
class ScopedDevice {
 public:
  explicit ScopedDevice(DeviceOps& ops) : previous_(exchangeDeviceOps(&ops)) {}
  ~ScopedDevice() { exchangeDeviceOps(previous_); }
  ScopedDevice(const ScopedDevice&) = delete;
  ScopedDevice& operator=(const ScopedDevice&) = delete;

 private:
  DeviceOps* previous_;
};

}  // namespace tc::streams::testing
