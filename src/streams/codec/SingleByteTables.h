// The built-in tables of the single-byte code pages: per code page a decoder
// of 256 code points indexed by byte and an encoder stored in blocks of 64
// code points. The tables are generated (SingleByteTables.cpp) by
// tools/gen_single_byte_tables.py from the published Microsoft mappings.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tc::streams {

// The encoder of one code page: the byte of code point c <= encoderMax is
// encoderValues[encoderIndices[c >> blockBitSize] + (c & (blockSize - 1))];
// 0 means c has no byte (except for U+0000, whose byte is 0). Identical
// blocks share their values, so the table stays small up to encoderMax.
struct CompactArray {
  static constexpr unsigned blockBitSize = 6;
  static constexpr std::uint32_t blockSize = 1u << blockBitSize;

  std::uint32_t encoderMax;              // the highest code point with a byte
  const std::int16_t* encoderIndices;    // encoderMax / blockSize + 1 offsets
  const std::uint8_t* encoderValues;
};

struct SingleByteCP {
  // The code point of each byte; 0 marks a byte without a character, except
  // at index 0, which is U+0000.
  std::uint16_t decoderArray[256];
  CompactArray encoderArray;
};

struct CodePageTable {
  std::uint32_t codePage;
  const SingleByteCP* table;
};

inline constexpr std::size_t kCodePageMapSize = 29;
// Searched in order by code page number.
extern const CodePageTable codePageMap[kCodePageMapSize];

// The table of codePage, or nullptr when it has none.
const SingleByteCP* findSingleByteCP(std::uint32_t codePage) noexcept;

}  // namespace tc::streams
