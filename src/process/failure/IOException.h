// The input/output failure record: one immutable value type, raised as an
// exception of its own type, made only by the constructors below, its text
// composed in one place (showIOException). No other failure derives from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "process/failure/IOErrorType.h"

namespace tc::process {

// A record's reference to the stream it concerns: shared ownership of the
// stream, compared with a stream by identity, and the stream's name, which is
// all that the text form needs of it. Empty when the failure concerns no
// stream. The record knows nothing else of the stream, so that the layers
// that own streams can sit above it.
class StreamRef {
 public:
  StreamRef() noexcept = default;
  StreamRef(std::nullptr_t) noexcept {}  // NOLINT: as a shared_ptr converts
  StreamRef(std::shared_ptr<const void> stream, std::u32string name) noexcept
      : stream_(std::move(stream)), name_(std::move(name)) {}

  const void* get() const noexcept { return stream_.get(); }
  explicit operator bool() const noexcept { return stream_ != nullptr; }
  const std::u32string& name() const noexcept { return name_; }

  friend bool operator==(const StreamRef& a, const StreamRef& b) noexcept {
    return a.get() == b.get();
  }
  friend bool operator==(const StreamRef& a, std::nullptr_t) noexcept { return !a; }
  template <typename T>
  friend bool operator==(const StreamRef& a, const std::shared_ptr<T>& b) noexcept {
    return a.get() == static_cast<const void*>(b.get());
  }

 private:
  std::shared_ptr<const void> stream_;
  std::u32string name_;
};

class IOException final {
 public:
  IOException(StreamRef handle, IOErrorType type, std::u32string location,
              std::u32string description, std::optional<std::int32_t> errnum,
              std::optional<std::u32string> filename);

  const StreamRef& ioe_handle() const noexcept { return handle_; }
  IOErrorType ioe_type() const noexcept { return type_; }
  const std::u32string& ioe_location() const noexcept { return location_; }
  const std::u32string& ioe_description() const noexcept { return description_; }
  std::optional<std::int32_t> ioe_errno() const noexcept { return errno_; }
  const std::optional<std::u32string>& ioe_filename() const noexcept { return filename_; }

 private:
  StreamRef handle_;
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
// description `message`, the library's text for e as the caller decoded it
// (the stream layer decodes it with the run's code page, skipping what does
// not decode; see streams::errnoFailure).
IOException errnoToIOError(std::u32string location, int e, std::u32string message,
                           StreamRef handle, std::optional<std::u32string> filename);

// The kind of C library error number e (OtherError for unnamed numbers).
IOErrorType errnoKind(int e) noexcept;

// A copy with the Handle set, the location replaced by the operation name and
// the file name kept, or else set to the Handle's name.
IOException augmentIOError(const IOException& record, std::u32string_view operation,
                           const StreamRef& handle);

// "[file name: | {handle: name}: ][location: ]words[ (description)]".
std::u32string showIOException(const IOException& record);
std::u32string showHandle(const StreamRef& handle);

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
