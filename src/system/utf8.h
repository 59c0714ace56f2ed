// UTF-8: decoding one character from bytes that may be cut short or broken, and encoding
// a Unicode scalar value. The one UTF-8 codec of the programs (names in the outputs, keys
// typed at the pause); pure, no state.
#ifndef TRB2ASC_SYSTEM_UTF8_H_
#define TRB2ASC_SYSTEM_UTF8_H_

#include <stddef.h>
#include <stdint.h>

namespace trb2asc {

// Most bytes one character takes.
inline constexpr size_t kMaxUtf8Length = 4;
// U+FFFD, what a reader shows for bytes that are no character.
inline constexpr uint32_t kReplacementCharacter = 0xFFFD;

enum class Utf8Status {
  kCharacter,  // a whole, valid character: code and length are its own
  kInvalid,    // length bytes begin no character: the next byte is not one that may follow
  kCutShort,   // the length bytes given begin a valid character that goes on past them
};

struct Utf8Character {
  Utf8Status status;
  uint32_t code;  // the character's scalar value for kCharacter; else kReplacementCharacter
  size_t length;  // bytes taken: at least 1, at most kMaxUtf8Length and at most those given
};

// Decodes the character at text[0..length) (length >= 1), checking each byte as it comes
// against the ranges of well-formed UTF-8 (no overlong form, no surrogate, nothing beyond
// U+10FFFF). For a broken sequence, length counts the lead byte and the valid bytes after
// it, up to the first byte that may not follow (which begins whatever comes next).
Utf8Character decodeUtf8(const unsigned char* text, size_t length);

// Writes code as UTF-8 into out (room for kMaxUtf8Length bytes) and returns the bytes
// written: 1 to 4 for a Unicode scalar value, 0 (nothing written) for a surrogate or a
// value beyond U+10FFFF.
size_t encodeUtf8(uint32_t code, char* out);

}  // namespace trb2asc

#endif  // TRB2ASC_SYSTEM_UTF8_H_
