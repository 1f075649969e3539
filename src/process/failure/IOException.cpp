// Constructors of the failure record and its text form.
#include "process/failure/IOException.h"

#include <utility>


namespace tc::process {

// Builds failure records and composes their text. The makers below all end in this constructor,
// most of them through plain(), which leaves the stream, error number and file name empty. A
// record has no setters, so augmentIOError adds context by building a new one from the fields of
// the old. showIOException then reads the fields back and leaves out the empty parts.
IOException::IOException(StreamRef handle, IOErrorType type, std::u32string location,
                         std::u32string description, std::optional<std::int32_t> errnum,
                         std::optional<std::u32string> filename)
    : handle_(std::move(handle)),
      type_(type),
      location_(std::move(location)),
      description_(std::move(description)),
      errno_(errnum),
      filename_(std::move(filename)) {}

void ioError(IOException record) { throw record; }

namespace {

IOException plain(IOErrorType type, std::u32string location, std::u32string description) {
  return IOException(nullptr, type, std::move(location), std::move(description), std::nullopt,
                     std::nullopt);
}

// Widens char by char without decoding, so it is right only for ASCII; its one caller passes the
// digits and minus sign of std::to_string.
std::u32string ascii(std::string_view s) { return std::u32string(s.begin(), s.end()); }

}  // namespace

IOException userError(std::u32string text) {
  return plain(IOErrorType::UserError, U"", std::move(text));
}

// The number e is kept beside the kind derived from it, so errors that share a kind can still be
// told apart through ioe_errno().
IOException errnoToIOError(std::u32string location, int e, std::u32string message,
                           StreamRef handle, std::optional<std::u32string> filename) {
  return IOException(std::move(handle), errnoKind(e), std::move(location), std::move(message), e,
                     std::move(filename));
}

IOException augmentIOError(const IOException& record, std::u32string_view operation,
                           const StreamRef& handle) {
  std::optional<std::u32string> filename = record.ioe_filename();
  // A file name already in the record wins over the stream's name. The new record takes the given
  // handle even when it is empty, so the old record's stream is not carried over.
  if (!filename && handle) filename = handle.name();
  return IOException(handle, record.ioe_type(), std::u32string(operation),
                     record.ioe_description(), record.ioe_errno(), std::move(filename));
}

std::u32string showHandle(const StreamRef& handle) {
  return U"{handle: " + handle.name() + U"}";
}

std::u32string showIOException(const IOException& record) {
  std::u32string text;
  // The file name hides the handle: after augmentIOError with a stream named "log", the text
  // begins "log: " and not "{handle: log}: ". The test is for presence, so a present but empty
  // name still yields ": ".
  if (record.ioe_filename()) {
    text += *record.ioe_filename() + U": ";
  } else if (record.ioe_handle()) {
    text += showHandle(record.ioe_handle()) + U": ";
  }
  if (!record.ioe_location().empty()) text += record.ioe_location() + U": ";
  text += showIOErrorType(record.ioe_type());
  if (!record.ioe_description().empty()) text += U" (" + record.ioe_description() + U")";
  return text;
}

IOException ioe_EOF() { return plain(IOErrorType::EOF_, U"", U""); }
IOException ioe_closedHandle() {
  return plain(IOErrorType::IllegalOperation, U"", U"handle is closed");
}
IOException ioe_semiclosedHandle() {
  return plain(IOErrorType::IllegalOperation, U"", U"handle is semi-closed");
}
IOException ioe_notReadable() {
  return plain(IOErrorType::IllegalOperation, U"", U"handle is not open for reading");
}
IOException ioe_notWritable() {
  return plain(IOErrorType::IllegalOperation, U"", U"handle is not open for writing");
}

IOException ioe_bufsiz(long long size) {
  const std::u32string n = ascii(std::to_string(size));
  // A negative size gets its own parentheses: -1 shows as "hSetBuffering: invalid argument
  // (illegal buffer size (-1))", while 0 shows as a bare 0.
  return plain(IOErrorType::InvalidArgument, U"hSetBuffering",
               U"illegal buffer size " + (size < 0 ? U"(" + n + U")" : n));
}

// The name travels in the file name field, since there is no stream to refer to; the text starts
// with it.
IOException ioe_finalizedHandle(std::u32string name) {
  return IOException(nullptr, IOErrorType::IllegalOperation, U"", U"handle is finalized",
                     std::nullopt, std::move(name));
}

IOException ioe_consoleLineMode() {
  return plain(IOErrorType::OtherError, U"setCooked", U"failed to set buffering");
}
IOException unsupportedOperation() {
  return plain(IOErrorType::UnsupportedOperation, U"", U"Operation is not supported");
}
IOException ioe_invalidByteSequence() {
  return plain(IOErrorType::InvalidArgument, U"recoverDecode", U"invalid byte sequence");
}
IOException ioe_invalidCharacter() {
  return plain(IOErrorType::InvalidArgument, U"recoverEncode", U"invalid character");
}

}  // namespace tc::process
