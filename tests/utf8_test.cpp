#include <stddef.h>
#include <stdint.h>

#include <string>

#include <gtest/gtest.h>

#include "system/utf8.h"

using trb2asc::decodeUtf8;
using trb2asc::encodeUtf8;
using trb2asc::kMaxUtf8Length;
using trb2asc::kReplacementCharacter;
using trb2asc::Utf8Character;
using trb2asc::Utf8Status;

namespace {

Utf8Character decode(const std::string& bytes) {
  return decodeUtf8(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

TEST(Utf8, DecodesWholeCharactersAndSaysHowFarABrokenOneGoes) {
  const struct {
    std::string bytes;
    Utf8Status status;
    uint32_t code;
    size_t length;
  } cases[] = {
      {"A", Utf8Status::kCharacter, 'A', 1},
      {"\xc3\xbcx", Utf8Status::kCharacter, 0xFC, 2},
      {"\xe6\x97\x85", Utf8Status::kCharacter, 0x65C5, 3},
      {"\xf0\x9f\x9a\xb2", Utf8Status::kCharacter, 0x1F6B2, 4},
      {"\xf4\x8f\xbf\xbf", Utf8Status::kCharacter, 0x10FFFF, 4},
      {"\xc2\x80", Utf8Status::kCharacter, 0x80, 2},  // a C1 control is still a character
      // Cut short: the bytes given are a valid beginning.
      {"\xe6\x97", Utf8Status::kCutShort, kReplacementCharacter, 2},
      {"\xf0", Utf8Status::kCutShort, kReplacementCharacter, 1},
      // Broken: the lead alone, or up to the first byte that may not follow.
      {"\x80", Utf8Status::kInvalid, kReplacementCharacter, 1},
      {"\xff", Utf8Status::kInvalid, kReplacementCharacter, 1},
      {"\xc0\xaf", Utf8Status::kInvalid, kReplacementCharacter, 1},          // overlong lead
      {"\xe0\x80\x80", Utf8Status::kInvalid, kReplacementCharacter, 1},      // overlong
      {"\xed\xa0\x80", Utf8Status::kInvalid, kReplacementCharacter, 1},      // surrogate
      {"\xf4\x90\x80\x80", Utf8Status::kInvalid, kReplacementCharacter, 1},  // > U+10FFFF
      {"\xe6\x97x", Utf8Status::kInvalid, kReplacementCharacter, 2},
      {"\xf0\x9f\x9a\xc3", Utf8Status::kInvalid, kReplacementCharacter, 3},
  };
  for (const auto& c : cases) {
    const Utf8Character got = decode(c.bytes);
    EXPECT_EQ(got.status, c.status) << c.bytes;
    EXPECT_EQ(got.code, c.code) << c.bytes;
    EXPECT_EQ(got.length, c.length) << c.bytes;
  }
}

// Every scalar value goes out and back the same; surrogates and values past U+10FFFF are
// not written at all.
TEST(Utf8, EncodesEveryScalarValueAsItDecodes) {
  for (uint32_t code = 0; code <= 0x110000; ++code) {
    char text[kMaxUtf8Length];
    const size_t length = encodeUtf8(code, text);
    if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
      EXPECT_EQ(length, 0u) << code;
      continue;
    }
    ASSERT_GE(length, 1u);
    const Utf8Character back = decodeUtf8(reinterpret_cast<const unsigned char*>(text), length);
    ASSERT_EQ(back.status, Utf8Status::kCharacter) << code;
    ASSERT_EQ(back.code, code);
    ASSERT_EQ(back.length, length);
  }
}

}  // namespace
