// The fixture of the stream tests: a fake device installed for the test,
// Handles on it, and readable forms of texts, pending bytes and failures.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "FakeDevice.h"
#include "process/failure/IOException.h"
#include "streams/handle/Handle.h"
#include "streams/codec/TextEncoding.h"

namespace tc::streams::testing {

// The codecs of the tests: code page 437 (one byte per character, no form
// for U+20AC) and UTF-8, both refusing what they cannot convert.
inline TextEncodingRef cp437() { return codePageEncoding(437); }
inline TextEncodingRef utf8Codec() { return mkUTF8(CodingFailureMode::ErrorOnCodingFailure); }

class StreamTest : public ::testing::Test {
 protected:
  ~StreamTest() override { dev.close(); }

  // A buffered writer named "<stdout>" on descriptor 1, set to mode.
  HandleRef output(BufferMode mode, TextEncodingRef codec = cp437(),
                   Newline nl = Newline::CRLF);
  // A buffered reader named "<stdin>" on descriptor 0.
  HandleRef input(TextEncodingRef codec = cp437(), Newline nl = Newline::CRLF);

  FakeDevice dev;

 private:
  ScopedDevice scope_{dev};
};

// The bytes pending in the Handle's byte buffer.
std::string pending(const HandleRef& h);
// The Handle's current mode.
BufferMode modeOf(const HandleRef& h);

// Code points as UTF-8.
std::string utf8(std::u32string_view s);

// The failure that f raises; fails the test when it raises none.
std::optional<process::IOException> failureOf(const std::function<void()>& f);
std::string textOf(const process::IOException& e);
// The text of the failure that f raises, or "(no failure)".
std::string failureText(const std::function<void()>& f);

}  // namespace tc::streams::testing
