// The failure record: text form, enrichment, ready-made records, error kinds.
#include <cerrno>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "process/failure/IOException.h"

namespace tc::process {
namespace {

// Narrows to ASCII for comparison with plain literals. Anything from U+0080 up becomes '?', so an
// unexpected character shows up as a mismatch, but two different ones look the same.
std::string utf8(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

// A stream as a record sees it: something compared by identity, and a name.
StreamRef stream(const char32_t* name) { return StreamRef(std::make_shared<int>(0), name); }

// Each call makes a new identity, so a test that compares Handles must keep one result and reuse
// it.
StreamRef stdoutLike() { return stream(U"<stdout>"); }

TEST(ShowIOException, TextForms) {
  const auto h = stdoutLike();
  // The full form is name, location, words of the type, then the description in parentheses. Empty
  // parts vanish together with their separators: with no location and no description only
  // "{handle: <stdout>}: failed" is left.
  struct Case {
    const char* name;
    IOException record;
    const char* text;
  } cases[] = {
      {"user error has no prefix", userError(U"x"), "user error (x)"},
      {"words alone", ioe_EOF(), "end of file"},
      {"end of file on stdin",
       augmentIOError(ioe_EOF(), U"hGetLine", stream(U"<stdin>")),
       "<stdin>: hGetLine: end of file"},
      {"handle without file name",
       IOException(h, IOErrorType::OtherError, U"", U"", std::nullopt, std::nullopt),
       "{handle: <stdout>}: failed"},
      {"file name wins over handle",
       IOException(h, IOErrorType::OtherError, U"loc", U"d", std::nullopt, U"name"),
       "name: loc: failed (d)"},
      {"bufsiz zero", ioe_bufsiz(0), "hSetBuffering: invalid argument (illegal buffer size 0)"},
      {"bufsiz negative in parentheses", augmentIOError(ioe_bufsiz(-5), U"hSetBuffering", h),
       "<stdout>: hSetBuffering: invalid argument (illegal buffer size (-5))"},
      {"closed handle", augmentIOError(ioe_closedHandle(), U"hSetBuffering", h),
       "<stdout>: hSetBuffering: illegal operation (handle is closed)"},
      {"not writable", augmentIOError(ioe_notWritable(), U"hPutChar", h),
       "<stdout>: hPutChar: illegal operation (handle is not open for writing)"},
      {"finalized", ioe_finalizedHandle(U"<stdout>"),
       "<stdout>: illegal operation (handle is finalized)"},
      {"console line mode", augmentIOError(ioe_consoleLineMode(), U"hSetBuffering", h),
       "<stdout>: hSetBuffering: failed (failed to set buffering)"},
      {"undecodable", augmentIOError(ioe_invalidByteSequence(), U"hGetLine", h),
       "<stdout>: hGetLine: invalid argument (invalid byte sequence)"},
      {"unencodable", ioe_invalidCharacter(), "recoverEncode: invalid argument (invalid character)"},
      {"unsupported", unsupportedOperation(),
       "unsupported operation (Operation is not supported)"},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8(showIOException(c.record)), c.text) << c.name;
}

// Enrichment fills in where a failure happened without losing what it was: type, description and
// error number pass through.
TEST(AugmentIOError, KeepsFileNameReplacesLocationKeepsTheRest) {
  const auto h = stdoutLike();
  // Starts with no Handle and another location, so that both replacements are visible. The error
  // number is only carried along here, not interpreted.
  const IOException original(nullptr, IOErrorType::ResourceExhausted, U"old", U"d", 28, U"file");
  const IOException r = augmentIOError(original, U"hPutChar", h);
  EXPECT_EQ(r.ioe_handle(), h);
  EXPECT_EQ(r.ioe_location(), U"hPutChar");
  // A file name already in the record is not overwritten by the stream's name. As it also wins
  // over the Handle in the text form, this record would show as "file: hPutChar: resource
  // exhausted (d)".
  EXPECT_EQ(r.ioe_filename(), std::optional<std::u32string>(U"file"));
  EXPECT_EQ(r.ioe_type(), IOErrorType::ResourceExhausted);
  EXPECT_EQ(r.ioe_description(), U"d");
  EXPECT_EQ(r.ioe_errno(), std::optional<std::int32_t>(28));
}

TEST(ErrnoToIOError, RecordFields) {
  // The caller gives only the number and the text; the type is derived from the number, here
  // ENOSPC to ResourceExhausted.
  const IOException r = errnoToIOError(U"loc", ENOSPC, U"No space left on device", nullptr,
                                       std::nullopt);
  EXPECT_EQ(r.ioe_type(), IOErrorType::ResourceExhausted);
  EXPECT_EQ(r.ioe_errno(), std::optional<std::int32_t>(ENOSPC));
  EXPECT_EQ(utf8(r.ioe_description()), "No space left on device");
  // This record has no file name, so the enriched one shows the stream's bare name, "<stdout>",
  // and not the "{handle: <stdout>}" form of a record that has just a Handle. The location "loc"
  // is replaced.
  EXPECT_EQ(utf8(showIOException(augmentIOError(r, U"hPutChar", stdoutLike()))),
            "<stdout>: hPutChar: resource exhausted (No space left on device)");
}

TEST(ErrnoKind, ByName) {
  using K = IOErrorType;
  // Several numbers may share a kind, as EBADF and EINVAL do. Zero, negative and very large
  // numbers must give OtherError, so a lookup by index needs a check at both ends.
  struct Case {
    int e;
    K kind;
  } cases[] = {
      {EPIPE, K::ResourceVanished},   {EBADF, K::InvalidArgument},   {EINVAL, K::InvalidArgument},
      {ENOSPC, K::ResourceExhausted}, {EACCES, K::PermissionDenied}, {EIO, K::HardwareFault},
      {EINTR, K::Interrupted},        {ENOENT, K::NoSuchThing},      {EBUSY, K::ResourceBusy},
      {EEXIST, K::AlreadyExists},     {ENOTDIR, K::InappropriateType}, {ENOTTY, K::IllegalOperation},
      {ENOTEMPTY, K::UnsatisfiedConstraints}, {EPROTO, K::ProtocolError},
      {ETIMEDOUT, K::TimeExpired},    {EFAULT, K::OtherError},       {ESPIPE, K::UnsupportedOperation},
      {0, K::OtherError},             {-1, K::OtherError},           {100000, K::OtherError},
  };
  for (const Case& c : cases) EXPECT_EQ(errnoKind(c.e), c.kind) << "errno " << c.e;
}

TEST(ShowIOErrorType, AllNineteenWords) {
  // The position in this list is the numeric value of the enumerator: value 3 must read "resource
  // exhausted". Reordering IOErrorType or inserting into it shifts the words and fails here.
  const char* words[] = {"already exists", "does not exist", "resource busy", "resource exhausted",
                         "end of file", "illegal operation", "permission denied", "user error",
                         "unsatisfied constraints", "system error", "protocol error", "failed",
                         "invalid argument", "inappropriate type", "hardware fault",
                         "unsupported operation", "timeout", "resource vanished", "interrupted"};
  // The bound must equal the length of words. A new enumerator needs its word and a higher bound
  // together, since raising the bound alone would read past the array.
  for (int i = 0; i < 19; ++i) {
    EXPECT_EQ(utf8(std::u32string(showIOErrorType(static_cast<IOErrorType>(i)))), words[i]) << i;
  }
}

}  // namespace
}  // namespace tc::process
