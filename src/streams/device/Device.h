// The device seam and the FD. Every device call of the stream layer (read,
// write, console test, console line input, the aborted-read test, binary
// mode) goes through the table DeviceOps, which defaults to the platform's
// functions; tests install a fake. An FD names a descriptor and offers the
// device operations that the Handles use.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Platform.h"
#include "streams/buffer/Buffer.h"

namespace tc::streams {

// The device calls. Implementations must be callable from any thread: reads
// and writes run on the I/O worker threads.
class DeviceOps {
 public:
  virtual ~DeviceOps() = default;
  virtual platform::IoResult read(int fd, void* buf, std::size_t len) = 0;
  virtual platform::IoResult write(int fd, const void* buf, std::size_t len) = 0;
  virtual bool isConsole(int fd) = 0;
  virtual bool setLineInput(int fd) = 0;  // false when it failed
  virtual bool readAborted(int fd, std::size_t len) = 0;
  virtual void setBinaryMode(int fd) = 0;
};

// The table in force (the platform's unless replaced).
DeviceOps& deviceOps() noexcept;

// Installs ops (nullptr: the platform's) and returns the previous table.
// The caller keeps ops alive while it is installed.
DeviceOps* exchangeDeviceOps(DeviceOps* ops) noexcept;

// A descriptor: the C runtime descriptor and a socket mark (nonzero: a
// socket). The standard devices are {0, 0}, {1, 0} and {2, 0}.
struct FD {
  std::int32_t fdFD = -1;
  std::intptr_t fdIsSocket_ = 0;
};

// Size of the byte buffer of every device.
inline constexpr std::size_t kByteBufferSize = 8192;

// Is the device a console: never for a socket, else the console test.
bool isTerminal(const FD& fd);

// setRaw(fd, RawMode::Off) switches a console's line input on, other flags
// kept; raises the console line-mode failure when that fails. Raw mode (On)
// is never asked for by this program and does nothing.
enum class RawMode : bool { Off, On };
void setRaw(const FD& fd, RawMode raw);

// A new empty byte buffer of kByteBufferSize bytes in the given state.
ByteBuffer newBuffer(const FD& fd, BufferState state);

}  // namespace tc::streams
