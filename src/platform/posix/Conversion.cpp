// The platform conversion functions on POSIX: glibc iconv between the code
// page's character set and UTF-16 in host byte order. iconv reports E2BIG
// (output too small), EILSEQ (invalid, or no form in the target) and EINVAL
// (incomplete at the end, which counts as invalid); the bytes it consumed
// before the failure are the prefix that converts whole. A number that
// stands for a character set without a code page opens that set by its own
// name (Charsets.h).
#include <iconv.h>

#include <array>
#include <bit>
#include <cerrno>
#include <map>
#include <mutex>

#include "platform/Platform.h"
#include "platform/posix/Charsets.h"

namespace tc::platform {

namespace {

constexpr const char* kUtf16 = std::endian::native == std::endian::little ? "UTF-16LE"
                                                                           : "UTF-16BE";
const iconv_t kNoConversion = reinterpret_cast<iconv_t>(-1);

// One iconv descriptor, closed with the object.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool ok() const noexcept { return cd_ != kNoConversion; }

  // Converts all `count` bytes from the initial state (a stateful target is
  // returned to it at the end), or reports why not.
  ConversionResult convert(const void* in, std::size_t count, void* out, std::size_t outBytes,
                           std::size_t unit, std::size_t outUnit) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* inp = static_cast<char*>(const_cast<void*>(in));
    char* outp = static_cast<char*>(out);
    std::size_t inLeft = count, outLeft = outBytes;
    std::size_t r = iconv(cd_, &inp, &inLeft, &outp, &outLeft);
    if (r != static_cast<std::size_t>(-1)) {
      r = iconv(cd_, nullptr, nullptr, &outp, &outLeft);  // flush
    }
    if (r == static_cast<std::size_t>(-1)) {
      const int e = errno;
      const std::size_t done = (count - inLeft) / unit;
      ConversionResult result{ConversionOutcome::Failed, 0, inLeft == 0 ? 0 : done, e};
      if (e == E2BIG) result.outcome = ConversionOutcome::OutputTooSmall;
      if (e == EILSEQ || e == EINVAL) result.outcome = ConversionOutcome::Invalid;
      return result;
    }
    return {ConversionOutcome::Converted, (outBytes - outLeft) / outUnit, 0, 0};
  }

 private:
  iconv_t cd_;
};

// The longest encoding of one character, found by encoding every character
// of the Basic Multilingual Plane and the first character of each further
// plane one by one. Worked out once per character set.
std::uint32_t probeMaxCharSize(const std::string& charset) {
  static std::mutex lock;
  static std::map<std::string, std::uint32_t> known;
  const std::lock_guard<std::mutex> guard(lock);
  if (auto it = known.find(charset); it != known.end()) return it->second;
  Iconv to(charset.c_str(), kUtf16);
  std::uint32_t longest = 1;
  if (to.ok()) {
    std::array<char16_t, 2> units{};
    std::array<std::uint8_t, 32> bytes{};
    auto probe = [&](char32_t c) {
      std::size_t n = 1;
      if (c < 0x10000) {
        units[0] = static_cast<char16_t>(c);
      } else {
        units[0] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        units[1] = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        n = 2;
      }
      const ConversionResult r =
          to.convert(units.data(), n * 2, bytes.data(), bytes.size(), 2, 1);
      if (r.outcome == ConversionOutcome::Converted && r.produced > longest) {
        longest = static_cast<std::uint32_t>(r.produced);
      }
    };
    for (char32_t c = 0; c < 0x10000; ++c) {
      if (c < 0xD800 || c > 0xDFFF) probe(c);
    }
    for (char32_t plane = 1; plane <= 16; ++plane) probe(plane << 16);
  }
  known.emplace(charset, longest);
  return longest;
}

class IconvConverter final : public CodePageConverter {
 public:
  explicit IconvConverter(const std::string& charset)
      : decode_(kUtf16, charset.c_str()), encode_(charset.c_str(), kUtf16) {}

  bool ok() const noexcept { return decode_.ok() && encode_.ok(); }
  void setMaxCharSize(std::uint32_t n) noexcept { maxCharSize_ = n; }

  std::uint32_t maxCharSize() const noexcept override { return maxCharSize_; }

  ConversionResult bytesToUtf16(const std::uint8_t* bytes, std::size_t count, char16_t* units,
                                std::size_t room) override {
    const std::lock_guard<std::mutex> guard(lock_);
    return decode_.convert(bytes, count, units, room * 2, 1, 2);
  }

  ConversionResult utf16ToBytes(const char16_t* units, std::size_t count, std::uint8_t* bytes,
                                std::size_t room) override {
    const std::lock_guard<std::mutex> guard(lock_);
    return encode_.convert(units, count * 2, bytes, room, 2, 1);
  }

  bool isLeadByte(std::uint8_t b) override {
    const std::lock_guard<std::mutex> guard(lock_);
    std::array<char16_t, 4> units{};
    const ConversionResult r = decode_.convert(&b, 1, units.data(), units.size() * 2, 1, 2);
    return r.outcome == ConversionOutcome::Invalid && r.error == EINVAL;
  }

 private:
  std::mutex lock_;
  Iconv decode_;
  Iconv encode_;
  std::uint32_t maxCharSize_ = 1;
};

}  // namespace

bool iconvConverts(const std::string& charset) {
  // An empty name would be taken by iconv as the locale's character set.
  if (charset.empty()) return false;
  return Iconv(kUtf16, charset.c_str()).ok() && Iconv(charset.c_str(), kUtf16).ok();
}

std::unique_ptr<CodePageConverter> openCodePage(std::uint32_t codePage, int& error) {
  const std::string charset = charsetOfCodePage(codePage);
  errno = 0;
  auto converter = std::make_unique<IconvConverter>(charset);
  if (!converter->ok()) {
    error = errno != 0 ? errno : EINVAL;
    return nullptr;
  }
  converter->setMaxCharSize(probeMaxCharSize(charset));
  error = 0;
  return converter;
}

}  // namespace tc::platform
