#include "formats/shown_name.h"

#include <string.h>

#include "system/utf8.h"

namespace trb2asc {

namespace {

// The length of the valid UTF-8 character of two to four bytes at text, or 0; a C1
// control (U+0080 to U+009F) counts as none, as it is shown escaped.
size_t characterLength(const unsigned char* text, size_t length) {
  const Utf8Character character = decodeUtf8(text, length);
  if (character.status != Utf8Status::kCharacter || character.length < 2 ||
      character.code < 0xa0) {
    return 0;
  }
  return character.length;
}

}  // namespace

size_t showNamePiece(const char* text, size_t length, char* out, size_t* taken) {
  const unsigned char byte = static_cast<unsigned char>(text[0]);
  *taken = 1;
  switch (byte) {
    case '\\':
      memcpy(out, "\\\\", 2);
      return 2;
    case '\t':
      memcpy(out, "\\t", 2);
      return 2;
    case '\n':
      memcpy(out, "\\n", 2);
      return 2;
    case '\r':
      memcpy(out, "\\r", 2);
      return 2;
    default:
      break;
  }
  if (byte >= 0x20 && byte < 0x7f) {
    out[0] = static_cast<char>(byte);
    return 1;
  }
  if (byte >= 0x80) {
    const size_t size = characterLength(reinterpret_cast<const unsigned char*>(text), length);
    if (size > 0) {
      memcpy(out, text, size);
      *taken = size;
      return size;
    }
  }
  constexpr char kHex[] = "0123456789abcdef";
  out[0] = '\\';
  out[1] = 'x';
  out[2] = kHex[byte >> 4];
  out[3] = kHex[byte & 0x0fu];
  return 4;
}

void appendShownName(TextBlock& block, TextView name) {
  size_t at = 0;
  while (at < name.length) {
    size_t taken = 0;
    char piece[kMaxShownPiece];
    appendText(block, piece, showNamePiece(name.text + at, name.length - at, piece, &taken));
    at += taken;
  }
}

}  // namespace trb2asc
