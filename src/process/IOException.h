// The input/output failure record: one immutable value type, raised as an
// exception of its own type, made only by the constructors below, its text
// composed in one place (showIOException). No other failure derives from it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "process/IOErrorType.h"

namespace tc::streams {
class Handle;
}

namespace tc::process {

using HandleRef = std::shared_ptr<streams::Handle>;

class IOException final {
 public:
  IOException(HandleRef handle, IOErrorType type, std::u32string location,
              std::u32string description, std::optional<std::int32_t> errnum,
              std::optional<std::u32string> filename);

  const HandleRef& ioe_handle() const noexcept { return handle_; }
  IOErrorType ioe_type() const noexcept { return type_; }
  const std::u32string& ioe_location() const noexcept { return location_; }
  const std::u32string& ioe_description() const noexcept { return description_; }
  std::optional<std::int32_t> ioe_errno() const noexcept { return errno_; }
  const std::optional<std::u32string>& ioe_filename() const noexcept { return filename_; }

 private:
  HandleRef handle_;
  IOErrorType type_;
  std::u32string location_;
  std::u32string description_;
  std::optional<std::int32_t> errno_;
  std::optional<std::u32string> filename_;
};

// Raises the record. Does not return.
[[noreturn]] void ioError(IOException record);

// {no handle, UserError, "", text, no error number, no file name}.
IOException userError(std::u32string text);

// The record of C library error number e: its kind by the error's name, its
// description the library's message text decoded with the run's code page in
// the mode that skips what does not decode.
IOException errnoToIOError(std::u32string location, int e, HandleRef handle,
                           std::optional<std::u32string> filename);

// The kind of C library error number e (OtherError for unnamed numbers).
IOErrorType errnoKind(int e) noexcept;

// A copy with the Handle set, the location replaced by the operation name and
// the file name kept, or else set to the Handle's name.
IOException augmentIOError(const IOException& record, std::u32string_view operation,
                           const HandleRef& handle);

// "[file name: | {handle: name}: ][location: ]words[ (description)]".
std::u32string showIOException(const IOException& record);
std::u32string showHandle(const streams::Handle& handle);

// Ready-made records; none carries a Handle or an error number.
IOException ioe_EOF();
IOException ioe_closedHandle();
IOException ioe_semiclosedHandle();
IOException ioe_notReadable();
IOException ioe_notWritable();
IOException ioe_bufsiz(long long size);
IOException ioe_finalizedHandle(std::u32string name);
IOException ioe_consoleLineMode();  // switching a console's line input on failed
IOException unsupportedOperation();
IOException ioe_invalidByteSequence();  // undecodable input
IOException ioe_invalidCharacter();     // unencodable output

}  // namespace tc::process
