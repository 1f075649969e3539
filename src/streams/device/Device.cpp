// The device table in force, defaulting to the platform's functions, and the
// device operations of an FD.
#include "streams/device/Device.h"

#include <atomic>

#include "process/failure/IOException.h"

namespace tc::streams {
namespace {

class PlatformDevice final : public DeviceOps {
 public:
  platform::IoResult read(int fd, void* buf, std::size_t len) override {
    return platform::deviceRead(fd, buf, len);
  }
  platform::IoResult write(int fd, const void* buf, std::size_t len) override {
    return platform::deviceWrite(fd, buf, len);
  }
  bool isConsole(int fd) override { return platform::isConsole(fd); }
  bool setLineInput(int fd) override { return platform::setConsoleLineInput(fd); }
  bool readAborted(int fd, std::size_t len) override {
    return platform::readAbortedByConsoleEvent(fd, len);
  }
  void setBinaryMode(int fd) override { platform::setBinaryMode(fd); }
};

// Made on first use and never destroyed: an I/O worker whose read or write
// returns while the process's exit-time code runs still calls it.
PlatformDevice& platformDevice() {
  static PlatformDevice* const device = new PlatformDevice();
  return *device;
}

std::atomic<DeviceOps*> installed{nullptr};

}  // namespace

DeviceOps& deviceOps() noexcept {
  DeviceOps* ops = installed.load(std::memory_order_acquire);
  return ops ? *ops : platformDevice();
}

DeviceOps* exchangeDeviceOps(DeviceOps* ops) noexcept {
  return installed.exchange(ops, std::memory_order_acq_rel);
}

bool isTerminal(const FD& fd) {
  if (fd.fdIsSocket_ != 0) return false;
  return deviceOps().isConsole(fd.fdFD);
}

void setRaw(const FD& fd, RawMode raw) {
  if (raw == RawMode::On) return;
  if (!deviceOps().setLineInput(fd.fdFD)) process::ioError(process::ioe_consoleLineMode());
}

ByteBuffer newBuffer(const FD&, BufferState state) {
  return ByteBuffer::make(kByteBufferSize, state);
}

}  // namespace tc::streams
