#include "console/terminal_key_decode.h"

#include <stdint.h>
#include <string.h>

#include "system/utf8.h"

namespace trb2asc {

namespace {

constexpr unsigned char kEsc = 0x1B;
constexpr unsigned char kBel = 0x07;

// Scan codes of the letters a to z, the second code of Alt+letter.
constexpr unsigned char kLetterScanCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// Alt+punctuation, by the character the key gives with and without Shift (US layout).
constexpr CodeEntry<int> kAltPunctuation[] = {
    {'!', 120}, {'@', 121}, {'#', 122}, {'$', 123}, {'%', 124}, {'^', 125}, {'&', 126}, {'*', 127},
    {'(', 128}, {')', 129}, {'-', 130}, {'_', 130}, {'=', 131}, {'+', 131}, {'[', 26},  {'{', 26},
    {']', 27},  {'}', 27},  {';', 39},  {':', 39},  {'\'', 40}, {'"', 40},  {'`', 41},  {'~', 41},
    {'\\', 43}, {'|', 43},  {',', 51},  {'<', 51},  {'.', 52},  {'>', 52},  {'/', 53},  {'?', 53},
};

// The final bytes of the cursor keys and F1 to F4, after ESC [ (with or without
// parameters) or ESC O.
constexpr CodeEntry<ExtendedKey> kCursorFinals[] = {
    {'A', ExtendedKey::kUp},   {'B', ExtendedKey::kDown}, {'C', ExtendedKey::kRight},
    {'D', ExtendedKey::kLeft}, {'H', ExtendedKey::kHome}, {'F', ExtendedKey::kEnd},
    {'P', ExtendedKey::kF1},   {'Q', ExtendedKey::kF2},   {'R', ExtendedKey::kF3},
    {'S', ExtendedKey::kF4},
};

// The numbers of "ESC [ n ~": VT editing keys (rxvt's Home and End as 7 and 8) and
// function keys (the gaps at 16 and 22 are no keys).
constexpr CodeEntry<ExtendedKey> kTildeKeys[] = {
    {1, ExtendedKey::kHome}, {2, ExtendedKey::kInsert}, {3, ExtendedKey::kDelete},
    {4, ExtendedKey::kEnd},  {5, ExtendedKey::kPageUp}, {6, ExtendedKey::kPageDown},
    {7, ExtendedKey::kHome}, {8, ExtendedKey::kEnd},    {11, ExtendedKey::kF1},
    {12, ExtendedKey::kF2},  {13, ExtendedKey::kF3},    {14, ExtendedKey::kF4},
    {15, ExtendedKey::kF5},  {17, ExtendedKey::kF6},    {18, ExtendedKey::kF7},
    {19, ExtendedKey::kF8},  {20, ExtendedKey::kF9},    {21, ExtendedKey::kF10},
    {23, ExtendedKey::kF11}, {24, ExtendedKey::kF12},
};

// Keypad keys in application mode, sent as ESC O and a letter: the character each key
// gives with Num Lock on.
constexpr CodeEntry<int> kApplicationKeypad[] = {
    {'p', '0'}, {'q', '1'}, {'r', '2'}, {'s', '3'}, {'t', '4'},  {'u', '5'},
    {'v', '6'}, {'w', '7'}, {'x', '8'}, {'y', '9'}, {'M', '\r'}, {'X', '='},
    {'j', '*'}, {'k', '+'}, {'l', ','}, {'m', '-'}, {'n', '.'},  {'o', '/'},
};

// xterm's modifier parameter: 1 + Shift 1 + Alt 2 + Ctrl 4 + Meta 8 (Meta taken as Alt).
Modifiers modifiersFromParameter(int parameter) {
  const Modifiers bits = parameter > 1 ? static_cast<Modifiers>(parameter - 1) : 0;
  return (bits & (kShiftHeld | kAltHeld | kCtrlHeld)) | ((bits & 8) != 0 ? kAltHeld : 0);
}

// A terminal sends the same bytes for the keypad's cursor keys as for the separate
// block, so they are taken as the separate block.
PauseKey specialKey(ExtendedKey which, Modifiers held, int consumed) {
  PauseKey key = extendedKey(which, held, true);
  key.consumed = consumed;
  return key;
}

bool isEraseCode(int code, int eraseByte) {
  const bool eraseIsControl = eraseByte >= 0 && (eraseByte < 0x20 || eraseByte == 0x7F);
  return code == 0x08 || code == 0x7F || (eraseIsControl && code == eraseByte);
}

// Second code of Alt with this character, or -1 when that combination has no two-code form.
int altCode(int code, int eraseByte) {
  int punctuation = -1;
  if (code >= 'a' && code <= 'z') {
    return kLetterScanCodes[code - 'a'];
  }
  if (code >= 'A' && code <= 'Z') {
    return kLetterScanCodes[code - 'A'];
  }
  if (code >= '1' && code <= '9') {
    return 120 + (code - '1');
  }
  if (code == '0') {
    return 129;
  }
  if (code == kEsc) {
    return 1;
  }
  if (code == '\r') {
    return 28;
  }
  if (isEraseCode(code, eraseByte)) {
    return 14;
  }
  lookUpCode(kAltPunctuation, code, &punctuation);
  return punctuation;
}

// UTF-8 encoding of a Unicode scalar; 0 for a value that is none or that a terminal
// would take as a control (C1).
int encodeShownUtf8(long code, unsigned char* out) {
  if (code < 0xA0 || code > 0x10FFFF) {
    return 0;
  }
  return static_cast<int>(encodeUtf8(static_cast<uint32_t>(code), reinterpret_cast<char*>(out)));
}

// A key that carries a character (an ASCII byte, or a Unicode scalar from an extended
// keyboard report), with the modifiers the terminal reported beside it.
PauseKey characterKey(long code, Modifiers held, int eraseByte, int consumed) {
  if ((held & kAltHeld) != 0 && code < 0x80) {
    const int second = altCode(static_cast<int>(code), eraseByte);
    if (second >= 0) {
      return endingKey(consumed, kFirstCodeZero, second);
    }
    // Alt with a key that has no Alt form: the key as if Alt were not held.
  }
  const bool ctrl = (held & kCtrlHeld) != 0;
  if (code == '\t' && (ctrl || (held & kShiftHeld) != 0)) {
    return endingKey(consumed, kFirstCodeZero, ctrl ? kCtrlTabCode : kShiftTabCode);
  }
  if (ctrl && ((code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z'))) {
    code &= 0x1F;
  }
  if (ctrl && (code == '2' || code == '@' || code == ' ')) {
    code = 0;
  }
  if (code == 0) {
    return endingKey(consumed, kFirstCodeZero, kCtrl2Code);
  }
  if (isEraseCode(static_cast<int>(code), eraseByte)) {
    return endingKey(consumed, 0x08, -1, 0x08);
  }
  if (code < 0x80) {  // DEL, 0x7F, is always the erase key above
    const bool shown = code >= 0x20 || code == '\r' || code == '\t';  // no other control
    return endingKey(consumed, static_cast<int>(code), -1, shown ? static_cast<int>(code) : -1);
  }
  if (code >= 0xE000 && code <= 0xF8FF) {
    return skipped(consumed);  // private-use codes: keys without a character (kitty)
  }
  PauseKey key = endingKey(consumed, 0);
  key.echoLength = encodeShownUtf8(code, key.echo);
  if (key.echoLength == 0) {
    return skipped(consumed);
  }
  key.resultCode = key.echo[0];
  return key;
}

// The character of several bytes at bytes[start]: the result is its first byte and it
// is shown whole. A lead byte that starts no character, or a character cut short, is
// the key of its bytes read so far, not shown.
PauseKey characterOfBytes(const unsigned char* bytes, int count, int start, bool inputIdle) {
  const unsigned char lead = bytes[start];
  const Utf8Character character =
      decodeUtf8(bytes + start, static_cast<size_t>(count) - static_cast<size_t>(start));
  const int length = static_cast<int>(character.length);
  if (character.status == Utf8Status::kCutShort) {
    return inputIdle ? endingKey(start + length, lead) : needMore(kSequenceWaitMilliseconds);
  }
  PauseKey key = endingKey(start + length, lead);
  const bool c1Control = character.code >= 0x80 && character.code < 0xA0;
  if (character.status == Utf8Status::kCharacter && length > 1 && !c1Control) {
    memcpy(key.echo, bytes + start, static_cast<size_t>(length));
    key.echoLength = length;
  }
  return key;
}

// The parameters of a control sequence: numbers separated by ';', sub-parameters after
// ':' ignored, -1 for a parameter left out.
struct SequenceParameters {
  int values[4];
  int count;
  bool privateMarker;  // '<', '=', '>' or '?': reports, not keys
  bool intermediate;
};

struct SequenceScan {
  int finalIndex;  // index of the final byte, -1 when not yet seen
  int badIndex;    // index of a byte that cannot be part of the sequence, -1 when none
  SequenceParameters parameters;
};

// Scans the control sequence whose parameters start at bytes[start].
SequenceScan scanSequence(const unsigned char* bytes, int count, int start) {
  SequenceScan scan{-1, -1, SequenceParameters{{-1, -1, -1, -1}, 0, false, false}};
  SequenceParameters& p = scan.parameters;
  bool inSubParameter = false;
  for (int i = start; i < count; ++i) {
    const unsigned char b = bytes[i];
    if (b >= '0' && b <= '9') {
      if (p.count == 0) {
        p.count = 1;
      }
      if (!inSubParameter && p.count <= 4) {
        int& value = p.values[p.count - 1];
        if (value < 100000) {
          value = (value < 0 ? 0 : value * 10) + (b - '0');
        }
      }
    } else if (b == ';') {
      p.count = (p.count == 0 ? 1 : p.count) + 1;
      inSubParameter = false;
    } else if (b == ':') {
      inSubParameter = true;
    } else if (b >= 0x3C && b <= 0x3F) {
      p.privateMarker = true;
    } else if (b == '$' || (b >= 0x40 && b <= 0x7E)) {
      // rxvt ends Shift+editing keys with '$', which is otherwise an intermediate.
      scan.finalIndex = i;
      return scan;
    } else if (b >= 0x20 && b <= 0x2F) {
      p.intermediate = true;
    } else {
      scan.badIndex = i;
      return scan;
    }
  }
  return scan;
}

int parameterAt(const SequenceParameters& p, int index) {
  return index < p.count && index < 4 ? p.values[index] : -1;
}

// The key of a whole control sequence: introducer '[' (CSI) or 'O' (SS3), its final
// byte and parameters, with `prefix` held (Alt for an ESC before the sequence).
PauseKey resolveSequence(unsigned char introducer, unsigned char final, const SequenceParameters& p,
                         Modifiers prefix, int eraseByte, int consumed) {
  const bool csi = introducer == '[';
  // Older xterms put the SS3 modifier alone (ESC O 5 A), newer ones after a 1 (ESC O 1;5A).
  const int parameter = !csi && p.count < 2 ? parameterAt(p, 0) : parameterAt(p, 1);
  const Modifiers held = modifiersFromParameter(parameter) | prefix;
  ExtendedKey which = ExtendedKey::kUp;
  if (lookUpCode(kCursorFinals, final, &which)) {
    return specialKey(which, held, consumed);
  }
  if (final >= 'a' && final <= 'd') {  // rxvt: Shift+arrows after ESC [, Ctrl+arrows after ESC O
    lookUpCode(kCursorFinals, final - 'a' + 'A', &which);
    return specialKey(which, held | (csi ? kShiftHeld : kCtrlHeld), consumed);
  }
  int code = -1;
  if (!csi) {
    lookUpCode(kApplicationKeypad, final, &code);
  } else if (final == 'Z') {  // back tab
    return characterKey('\t', held | kShiftHeld, eraseByte, consumed);
  } else if (final == 'u') {  // CSI code ; modifiers u
    code = parameterAt(p, 0);
  } else if (final == '~' && parameterAt(p, 0) == 27) {  // xterm modifyOtherKeys
    code = parameterAt(p, 2);
  } else if ((final == '~' || final == '^' || final == '@' || final == '$') &&
             lookUpCode(kTildeKeys, parameterAt(p, 0), &which)) {
    // rxvt marks Ctrl with '^', Shift with '$', both with '@'.
    const Modifiers rxvt = (final == '^' || final == '@' ? kCtrlHeld : 0) |
                           (final == '$' || final == '@' ? kShiftHeld : 0);
    return specialKey(which, held | rxvt, consumed);
  }
  return code < 0 ? skipped(consumed) : characterKey(code, held, eraseByte, consumed);
}

// The control sequence whose introducer, '[' or 'O', is bytes[start] (an ESC before it).
PauseKey decodeSequence(const unsigned char* bytes, int count, int start, bool inputIdle,
                        int eraseByte, Modifiers prefix) {
  const unsigned char introducer = bytes[start];
  if (count == start + 1) {
    return inputIdle ? characterKey(introducer, kAltHeld, eraseByte, count)
                     : needMore(kSequenceWaitMilliseconds);
  }
  if (introducer == '[' && bytes[start + 1] == '[') {  // Linux console: F1 to F5 as ESC [ [ A to E
    if (count == start + 2) {
      return inputIdle ? skipped(count) : needMore(kSequenceWaitMilliseconds);
    }
    const unsigned char last = bytes[start + 2];
    if (last >= 'A' && last <= 'E') {
      return specialKey(functionKey(1 + (last - 'A')), prefix, start + 3);
    }
    return skipped(last >= 0x40 && last <= 0x7E ? start + 3 : start + 2);
  }
  const SequenceScan scan = scanSequence(bytes, count, start + 1);
  if (scan.badIndex >= 0) {
    return skipped(scan.badIndex);  // the stray byte starts the next key
  }
  if (scan.finalIndex < 0) {
    return inputIdle ? skipped(count) : needMore(kSequenceWaitMilliseconds);
  }
  const int consumed = scan.finalIndex + 1;
  const SequenceParameters& p = scan.parameters;
  const unsigned char final = bytes[scan.finalIndex];
  if (introducer == '[' && final == 'M' && scan.finalIndex == start + 1) {
    // X10 mouse report: three raw bytes follow.
    if (count < consumed + 3) {
      return inputIdle ? skipped(count) : needMore(kSequenceWaitMilliseconds);
    }
    return skipped(consumed + 3);
  }
  if (p.privateMarker || p.intermediate || consumed >= kMaxKeyBytes) {
    return skipped(consumed);  // a report, or too long to be a key
  }
  return resolveSequence(introducer, final, p, prefix, eraseByte, consumed);
}

// The string (OSC, DCS, SOS, PM, APC) that bytes[0..2) start: consumed to its BEL or its
// ESC \. An ESC followed by anything else ends it and starts the next key.
PauseKey decodeString(const unsigned char* bytes, int count, bool inputIdle, int eraseByte) {
  if (count == 2) {  // Alt with the introducer's key, when nothing follows
    return inputIdle ? characterKey(bytes[1], kAltHeld, eraseByte, 2)
                     : needMore(kSequenceWaitMilliseconds);
  }
  for (int i = 2; i < count; ++i) {
    if (bytes[i] == kBel) {
      return skipped(i + 1);
    }
    if (bytes[i] == kEsc && i + 1 < count) {
      return skipped(bytes[i + 1] == '\\' ? i + 2 : i);
    }
  }
  return inputIdle ? skipped(count) : needMore(kSequenceWaitMilliseconds);
}

// bytes[0] is ESC.
PauseKey decodeEscape(const unsigned char* bytes, int count, bool inputIdle, int eraseByte) {
  if (count == 1) {
    return inputIdle ? endingKey(1, kEsc) : needMore(kEscapeWaitMilliseconds);
  }
  const unsigned char second = bytes[1];
  if (second == '[' || second == 'O') {
    return decodeSequence(bytes, count, 1, inputIdle, eraseByte, 0);
  }
  if (second == ']' || second == 'P' || second == 'X' || second == '^' || second == '_') {
    return decodeString(bytes, count, inputIdle, eraseByte);
  }
  if (second == kEsc) {
    // ESC ESC: Alt+Esc, or (rxvt, older xterm) Alt with the key of the sequence after it.
    if (count == 2) {
      return inputIdle ? endingKey(2, kFirstCodeZero, 1) : needMore(kEscapeWaitMilliseconds);
    }
    if (bytes[2] == '[' || bytes[2] == 'O') {
      return decodeSequence(bytes, count, 2, inputIdle, eraseByte, kAltHeld);
    }
    return endingKey(2, kFirstCodeZero, 1);
  }
  if (second >= 0x80) {
    // Alt with a non-ASCII character has no Alt form: the character itself.
    return characterOfBytes(bytes, count, 1, inputIdle);
  }
  return characterKey(second, kAltHeld, eraseByte, 2);
}

}  // namespace

PauseKey decodeTerminalKey(const unsigned char* bytes, int count, bool inputIdle, int eraseByte) {
  if (count < 1) {
    return needMore(kEscapeWaitMilliseconds);
  }
  if (count > kMaxKeyBytes) {
    count = kMaxKeyBytes;
  }
  PauseKey key = bytes[0] == kEsc   ? decodeEscape(bytes, count, inputIdle, eraseByte)
                 : bytes[0] >= 0x80 ? characterOfBytes(bytes, count, 0, inputIdle)
                                    : characterKey(bytes[0], 0, eraseByte, 1);
  if (key.status == KeyStatus::kNeedMore && inputIdle) {
    key = skipped(count);  // cut short: drop what was read
  }
  return key;
}

}  // namespace trb2asc
