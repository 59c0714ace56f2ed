/*
 * Decodes one UTF-8 character, checking each byte against its allowed range, and encodes a scalar
 * value back into one to four bytes.
 */
#include "system/utf8.h"

namespace trb2asc {

Utf8Character decodeUtf8(const unsigned char* text, size_t length) {
  const unsigned char lead = text[0];
  if (lead < 0x80) {
    return Utf8Character{Utf8Status::kCharacter, lead, 1};
  }
  size_t size = 0;
  uint32_t code = 0;
  // C0, C1 and F5 to FF could lead only overlong or out-of-range forms, and bare continuation
  // bytes begin nothing, so all of them give kInvalid with length 1.
  if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3;
    code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4;
    code = lead & 0x07u;
  } else {
    return Utf8Character{Utf8Status::kInvalid, kReplacementCharacter, 1};
  }
  for (size_t i = 1; i < size; ++i) {
    if (i >= length) {
      // i counts the lead and the valid bytes seen so far: E2 82 with length 2 gives kCutShort
      // with length 2.
      return Utf8Character{Utf8Status::kCutShort, kReplacementCharacter, i};
    }
    // The second byte's range is narrower after the leads whose plain range would allow
    // overlong forms (E0, F0), surrogates (ED) or values beyond U+10FFFF (F4).
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (i == 1) {
      low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : low;
      high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : high;
    }
    if (text[i] < low || text[i] > high) {
      // The offending byte is not counted, so the caller resumes at it.
      return Utf8Character{Utf8Status::kInvalid, kReplacementCharacter, i};
    }
    // Each byte adds six bits: E2 82 AC builds 0x2, then 0x82, then 0x20AC.
    code = (code << 6) | (text[i] & 0x3Fu);
  }
  return Utf8Character{Utf8Status::kCharacter, code, size};
}

size_t encodeUtf8(uint32_t code, char* out) {
  // Surrogates and values past U+10FFFF have no UTF-8 form, so nothing is written.
  if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
    return 0;
  }
  if (code < 0x80) {
    out[0] = static_cast<char>(code);
    return 1;
  }
  if (code < 0x800) {
    out[0] = static_cast<char>(0xC0 | (code >> 6));
    out[1] = static_cast<char>(0x80 | (code & 0x3F));
    return 2;
  }
  if (code < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (code >> 12));
    out[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (code & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (code >> 18));
  out[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (code & 0x3F));
  return 4;
}

}  // namespace trb2asc
