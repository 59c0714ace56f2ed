/*
 * Escapes a name for XML, JSON or CSV. It decodes the name as UTF-8 one character at a time and
 * hands each code point to a per-format function that appends its escaped form. appendCharacters
 * does this walk for all three formats. The public functions only add the JSON quotes, or decide
 * whether a CSV field needs enclosing quotes.
 */
#include "formats/name_escape.h"

#include <stdint.h>

#include "system/utf8.h"

namespace trb2asc {

namespace {

void appendUtf8(TextBlock& block, uint32_t code) {
  appendFormatted<kMaxUtf8Length>(block, encodeUtf8, code);
}

void appendXmlCharacter(TextBlock& block, uint32_t code) {
  switch (code) {
    case '&':
      appendLiteral(block, "&amp;");
      return;
    case '<':
      appendLiteral(block, "&lt;");
      return;
    case '>':
      appendLiteral(block, "&gt;");
      return;
    case '"':
      appendLiteral(block, "&quot;");
      return;
    case '\t':
      appendLiteral(block, "&#9;");
      return;
    case '\n':
      appendLiteral(block, "&#10;");
      return;
    case '\r':
      appendLiteral(block, "&#13;");
      return;
    default:
      break;
  }
  // Tab, LF and CR were handled above, so the codes left below U+0020 are only the ones XML 1.0
  // forbids outright.
  if (code < 0x20 || code == 0xFFFE || code == 0xFFFF) {
    code = kReplacementCharacter;
  }
  appendUtf8(block, code);
}

void appendJsonCharacter(TextBlock& block, uint32_t code) {
  if (code == '"' || code == '\\') {
    appendChar(block, '\\');
    appendChar(block, static_cast<char>(code));
    return;
  }
  if (code < 0x20) {
    const char* const hex = "0123456789abcdef";
    appendLiteral(block, "\\u00");
    appendChar(block, hex[code >> 4]);
    appendChar(block, hex[code & 0xF]);
    return;
  }
  appendUtf8(block, code);
}

void appendCsvCharacter(TextBlock& block, uint32_t code) {
  // Doubling the quote is all the escaping a quoted CSV field needs; appendCsvField alone decides
  // whether the enclosing quotes are written.
  if (code == '"') {
    appendChar(block, '"');
  }
  appendUtf8(block, code);
}

// Writes each character of name through append; a byte that begins no whole character is
// U+FFFD on its own, and the next byte is read afresh.
void appendCharacters(TextBlock& block, TextView name, void (*append)(TextBlock&, uint32_t)) {
  const unsigned char* text = reinterpret_cast<const unsigned char*>(name.text);
  size_t left = name.length;
  while (left > 0) {
    const Utf8Character character = decodeUtf8(text, left);
    // Only one byte is skipped when decoding fails, so a valid character right after a stray byte
    // is still decoded whole.
    const size_t taken = character.status == Utf8Status::kCharacter ? character.length : 1;
    append(block, character.code);
    text += taken;
    left -= taken;
  }
}

}  // namespace

void appendXmlText(TextBlock& block, TextView name) {
  appendCharacters(block, name, appendXmlCharacter);
}

void appendJsonString(TextBlock& block, TextView name) {
  appendLiteral(block, "\"");
  appendCharacters(block, name, appendJsonCharacter);
  appendLiteral(block, "\"");
}

void appendCsvField(TextBlock& block, TextView name) {
  bool quoted = false;
  for (size_t i = 0; i < name.length; ++i) {
    const char c = name.text[i];
    // The scan looks at raw bytes, which is enough: each of these four is a single ASCII byte, and
    // no such byte occurs inside a multibyte UTF-8 sequence.
    quoted = quoted || c == ',' || c == '"' || c == '\r' || c == '\n';
  }
  if (quoted) {
    appendLiteral(block, "\"");
  }
  appendCharacters(block, name, appendCsvCharacter);
  if (quoted) {
    appendLiteral(block, "\"");
  }
}

}  // namespace trb2asc
