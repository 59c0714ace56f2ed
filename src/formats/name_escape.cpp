#include "formats/name_escape.h"

#include <stdint.h>

namespace trb2asc {

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

// Decodes the character at text[0..length) (length >= 1) into *code and returns the bytes
// it takes: a valid UTF-8 sequence whole, or one byte with *code = U+FFFD.
size_t decodeCharacter(const unsigned char* text, size_t length, uint32_t* code) {
  const unsigned char lead = text[0];
  if (lead < 0x80) {
    *code = lead;
    return 1;
  }
  size_t size = 0;
  uint32_t value = 0;
  uint32_t least = 0;  // the smallest value this size may carry (no overlong forms)
  if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2;
    value = lead & 0x1Fu;
    least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3;
    value = lead & 0x0Fu;
    least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4;
    value = lead & 0x07u;
    least = 0x10000;
  }
  if (size == 0 || size > length) {
    *code = kReplacement;
    return 1;
  }
  for (size_t i = 1; i < size; ++i) {
    if ((text[i] & 0xC0u) != 0x80u) {
      *code = kReplacement;
      return 1;
    }
    value = (value << 6) | (text[i] & 0x3Fu);
  }
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    *code = kReplacement;
    return 1;
  }
  *code = value;
  return size;
}

// Writes code (a Unicode scalar value) as UTF-8 and returns the end.
char* putUtf8(uint32_t code, char* out) {
  if (code < 0x80) {
    *out++ = static_cast<char>(code);
  } else if (code < 0x800) {
    *out++ = static_cast<char>(0xC0 | (code >> 6));
    *out++ = static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (code >> 12));
    *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (code >> 18));
    *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

// Longest form one character takes in any of the escapes: "\u00XX", "&quot;".
constexpr size_t kMaxEscapedCharacter = 6;

char* putXmlCharacter(uint32_t code, char* out) {
  switch (code) {
    case '&':
      return putText("&amp;", out);
    case '<':
      return putText("&lt;", out);
    case '>':
      return putText("&gt;", out);
    case '"':
      return putText("&quot;", out);
    case '\t':
      return putText("&#9;", out);
    case '\n':
      return putText("&#10;", out);
    case '\r':
      return putText("&#13;", out);
    default:
      break;
  }
  if (code < 0x20 || code == 0xFFFE || code == 0xFFFF) {
    code = kReplacement;
  }
  return putUtf8(code, out);
}

char* putJsonCharacter(uint32_t code, char* out) {
  if (code == '"' || code == '\\') {
    *out++ = '\\';
    *out++ = static_cast<char>(code);
    return out;
  }
  if (code < 0x20) {
    const char* const hex = "0123456789abcdef";
    out = putText("\\u00", out);
    *out++ = hex[code >> 4];
    *out++ = hex[code & 0xF];
    return out;
  }
  return putUtf8(code, out);
}

char* putCsvCharacter(uint32_t code, char* out) {
  if (code == '"') {
    *out++ = '"';
  }
  return putUtf8(code, out);
}

// Writes each character of name through put, one piece of the block at a time.
void appendCharacters(TextBlock& block, TextView name, char* (*put)(uint32_t, char*)) {
  const unsigned char* text = reinterpret_cast<const unsigned char*>(name.text);
  size_t left = name.length;
  while (left > 0) {
    uint32_t code = 0;
    const size_t taken = decodeCharacter(text, left, &code);
    text += taken;
    left -= taken;
    textDone(block, put(code, textRoom(block, kMaxEscapedCharacter)));
  }
}

}  // namespace

void appendXmlText(TextBlock& block, TextView name) {
  appendCharacters(block, name, putXmlCharacter);
}

void appendJsonString(TextBlock& block, TextView name) {
  appendLiteral(block, "\"");
  appendCharacters(block, name, putJsonCharacter);
  appendLiteral(block, "\"");
}

void appendCsvField(TextBlock& block, TextView name) {
  bool quoted = false;
  for (size_t i = 0; i < name.length; ++i) {
    const char c = name.text[i];
    quoted = quoted || c == ',' || c == '"' || c == '\r' || c == '\n';
  }
  if (quoted) {
    appendLiteral(block, "\"");
  }
  appendCharacters(block, name, putCsvCharacter);
  if (quoted) {
    appendLiteral(block, "\"");
  }
}

}  // namespace trb2asc
