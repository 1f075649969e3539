// The stream tests' fixture.
#include "StreamFixture.h"

#include "streams/handle/Buffering.h"
#include "streams/handle/HandleFrame.h"
#include "streams/handle/MkHandle.h"

namespace tc::streams::testing {

HandleRef StreamTest::output(BufferMode mode, TextEncodingRef codec, Newline nl) {
  HandleRef h = mkHandle(FD{1, 0}, U"<stdout>", HandleType::WriteHandle, Buffered::Yes,
                         std::move(codec), NewlineMode{nl, nl}, nullptr);
  // mkHandle is only told that the Handle is buffered, so the requested mode is applied here,
  // before any test writes.
  hSetBuffering(h, mode);
  return h;
}

HandleRef StreamTest::input(TextEncodingRef codec, Newline nl) {
  return mkHandle(FD{0, 0}, U"<stdin>", HandleType::ReadHandle, Buffered::Yes, std::move(codec),
                  NewlineMode{nl, nl}, nullptr);
}

// The bytes are read under withHandle_ and copied out, so the string stays valid when the buffer
// later changes.
std::string pending(const HandleRef& h) {
  return withHandle_(U"pending", h, [](const HandleState& st) {
    const ByteBuffer& bb = *st.haByteBuffer;
    // Unread bytes begin at bufL, not at the start of the storage; the explicit count keeps zero
    // bytes in the result.
    return std::string(reinterpret_cast<const char*>(bb.data()) + bb.bufL, bb.count());
  });
}

BufferMode modeOf(const HandleRef& h) {
  return withHandle_(U"mode", h, [](const HandleState& st) { return st.haBufferMode; });
}

std::string utf8(std::u32string_view s) {
  std::string out;
  // The value picks the length: U+20AC is below 0x10000, so it takes three bytes, 0xE2 0x82 0xAC.
  for (char32_t c : s) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// Exceptions of other types pass through to the caller.
std::optional<process::IOException> failureOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const process::IOException& e) {
    return e;
  }
  // ADD_FAILURE does not end the test, so callers get an empty optional and must check it before
  // use.
  ADD_FAILURE() << "no IOException raised";
  return std::nullopt;
}

std::string textOf(const process::IOException& e) { return utf8(process::showIOException(e)); }

// Unlike failureOf, a call that raises nothing records no test failure here; the caller compares
// the text.
std::string failureText(const std::function<void()>& f) {
  try {
    f();
  } catch (const process::IOException& e) {
    return textOf(e);
  }
  return "(no failure)";
}

}  // namespace tc::streams::testing
