#include "formats/shown_name.h"

#include <string.h>

namespace trb2asc {

namespace {

// The length of the valid UTF-8 character of two to four bytes at text, or 0: no
// overlong form, no surrogate, nothing beyond U+10FFFF, and no C1 control (U+0080 to
// U+009F), which is shown escaped.
size_t characterLength(const unsigned char* text, size_t length) {
  const unsigned char lead = text[0];
  size_t size = 0;
  unsigned long code = 0;
  if (lead >= 0xc2 && lead <= 0xdf) {
    size = 2;
    code = lead & 0x1fu;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    size = 3;
    code = lead & 0x0fu;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    size = 4;
    code = lead & 0x07u;
  } else {
    return 0;
  }
  if (length < size) {
    return 0;
  }
  for (size_t i = 1; i < size; ++i) {
    if ((text[i] & 0xc0u) != 0x80u) {
      return 0;
    }
    code = (code << 6) | (text[i] & 0x3fu);
  }
  constexpr unsigned long kSmallest[] = {0, 0, 0xa0, 0x800, 0x10000};
  if (code < kSmallest[size] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
    return 0;
  }
  return size;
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
    char* out = textRoom(block, kMaxShownPiece);
    textDone(block, out + showNamePiece(name.text + at, name.length - at, out, &taken));
    at += taken;
  }
}

}  // namespace trb2asc
