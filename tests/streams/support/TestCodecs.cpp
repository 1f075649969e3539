// Latin-1 and UTF-8 test codecs.
#include "TestCodecs.h"

#include <memory>

#include "process/IOException.h"

namespace tc::streams::testing {
namespace {

// Converts between bytes and code points one character at a time, with the positions in the two
// buffers as the only state, so a later call resumes where the last one stopped. Each encode loop
// ends by asking for more input, asking for more room, or reporting an invalid sequence with bufL
// still on the offending character. recover then raises instead of skipping or replacing, and
// picks the error by the source type. The two accessors at the end wrap a decoder and an encoder
// in a TextEncoding whose factories make a new codec per call.
template <typename From, typename To>
class Codec : public BufferCodec<From, To> {
 public:
  void recover(Buffer<From>&, Buffer<To>&) override {
    if constexpr (std::is_same_v<From, std::uint8_t>) {
      process::ioError(process::ioe_invalidByteSequence());
    } else {
      process::ioError(process::ioe_invalidCharacter());
    }
  }

 protected:
  static CodingProgress underflow(Buffer<From>& in) {
    // The indices go back to 0 only when nothing is left; a sequence cut off at the end keeps its
    // bytes and its place.
    if (in.isEmpty()) in.bufL = in.bufR = 0;
    return CodingProgress::InputUnderflow;
  }
};

class Latin1Decoder final : public Codec<std::uint8_t, char32_t> {
 public:
  CodingProgress encode(ByteBuffer& in, CharBuffer& out) override {
    for (;;) {
      if (in.isEmpty()) return underflow(in);
      if (out.isFull()) return CodingProgress::OutputUnderflow;
      out[out.bufR++] = in[in.bufL++];
    }
  }
};

class Latin1Encoder final : public Codec<char32_t, std::uint8_t> {
 public:
  CodingProgress encode(CharBuffer& in, ByteBuffer& out) override {
    for (;;) {
      if (in.isEmpty()) return underflow(in);
      if (out.isFull()) return CodingProgress::OutputUnderflow;
      // Checked before bufL moves, so the refused code point stays first in the input.
      if (in[in.bufL] > 0xFF) return CodingProgress::InvalidSequence;
      out[out.bufR++] = static_cast<std::uint8_t>(in[in.bufL++]);
    }
  }
};

class Utf8Decoder final : public Codec<std::uint8_t, char32_t> {
 public:
  CodingProgress encode(ByteBuffer& in, CharBuffer& out) override {
    for (;;) {
      if (in.isEmpty()) return underflow(in);
      if (out.isFull()) return CodingProgress::OutputUnderflow;
      const std::size_t k = in.count();
      const std::uint8_t b0 = in[in.bufL];
      if (b0 < 0x80) {
        out[out.bufR++] = b0;
        ++in.bufL;
        continue;
      }
      // 0x80 to 0xBF are continuation bytes, and 0xC0 and 0xC1 could only start overlong forms of
      // code points below U+0080.
      if (b0 < 0xC2) return CodingProgress::InvalidSequence;
      const std::size_t need = b0 < 0xE0 ? 2 : b0 < 0xF0 ? 3 : 4;
      if (k == 1) return underflow(in);
      if (b0 > 0xF4) return CodingProgress::InvalidSequence;
      // The range of the second byte, by the first.
      std::uint8_t lo = 0x80, hi = 0xBF;
      // The narrowed ranges shut out overlong forms after E0 and F0, surrogates after ED, and code
      // points above U+10FFFF after F4.
      if (b0 == 0xE0) lo = 0xA0;
      if (b0 == 0xED) hi = 0x9F;
      if (b0 == 0xF0) lo = 0x90;
      if (b0 == 0xF4) hi = 0x8F;
      // The bytes at hand are checked before the length is, so E2 28 is refused at once while E2
      // 82 waits for its third byte.
      for (std::size_t i = 1; i < need && i < k; ++i) {
        const std::uint8_t b = in[in.bufL + i];
        if (b < (i == 1 ? lo : 0x80) || b > (i == 1 ? hi : 0xBF)) {
          return CodingProgress::InvalidSequence;
        }
      }
      if (k < need) return underflow(in);
      // For E2 82 AC the lead byte leaves 0x2, the second byte makes it 0x82 and the third 0x20AC.
      char32_t c = b0 & (need == 2 ? 0x1F : need == 3 ? 0x0F : 0x07);
      for (std::size_t i = 1; i < need; ++i) c = (c << 6) | (in[in.bufL + i] & 0x3F);
      out[out.bufR++] = c;
      in.bufL += need;
    }
  }
};

class Utf8Encoder final : public Codec<char32_t, std::uint8_t> {
 public:
  CodingProgress encode(CharBuffer& in, ByteBuffer& out) override {
    for (;;) {
      if (in.isEmpty()) return underflow(in);
      if (out.isFull()) return CodingProgress::OutputUnderflow;
      const char32_t c = in[in.bufL];
      if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return CodingProgress::InvalidSequence;
      const std::size_t n = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
      // isFull only rules out a buffer with no room at all; this keeps a character from being
      // split across two output buffers.
      if (out.room() < n) return CodingProgress::OutputUnderflow;
      if (n == 1) {
        out[out.bufR++] = static_cast<std::uint8_t>(c);
      } else {
        // Indexed by the sequence length, so entries 0 and 1 are placeholders; for U+20AC, n is 3
        // and the first byte is 0xE0|0x2.
        static constexpr std::uint8_t lead[] = {0, 0, 0xC0, 0xE0, 0xF0};
        out[out.bufR++] = static_cast<std::uint8_t>(lead[n] | (c >> (6 * (n - 1))));
        for (std::size_t i = n - 1; i > 0; --i) {
          out[out.bufR++] = static_cast<std::uint8_t>(0x80 | ((c >> (6 * (i - 1))) & 0x3F));
        }
      }
      ++in.bufL;
    }
  }
};

template <typename D, typename E>
TextEncodingRef make(const char32_t* name) {
  return std::make_shared<const TextEncoding>(
      TextEncoding{name, [] { return std::make_unique<D>(); }, [] { return std::make_unique<E>(); }});
}

}  // namespace

TextEncodingRef latin1() {
  // Built on the first call; later calls return the same shared encoding.
  static const TextEncodingRef enc = make<Latin1Decoder, Latin1Encoder>(U"ISO-8859-1");
  return enc;
}

TextEncodingRef utf8() {
  static const TextEncodingRef enc = make<Utf8Decoder, Utf8Encoder>(U"UTF-8");
  return enc;
}

}  // namespace tc::streams::testing
