// Terminal key decoding: turns the bytes a terminal sends for one key press (a
// character, a UTF-8 character, or an escape sequence) into the key pause's codes, and
// finds the end of the control sequences and strings that are no key.
#ifndef TRB2ASC_CONSOLE_TERMINAL_KEY_DECODE_H_
#define TRB2ASC_CONSOLE_TERMINAL_KEY_DECODE_H_

#include "console/key_code.h"

namespace trb2asc {

// The most bytes the decoder looks at; the caller's buffer holds at least this many. A
// control sequence or string may be longer: when the verdict is kNeedMore with count at
// this limit, the caller drops bytes[kDroppedByteIndex] before reading the next byte, so
// that the buffer keeps the sequence's start and its latest bytes. The decoder still
// finds the sequence's end, and no sequence of kMaxKeyBytes bytes or more is a key.
inline constexpr int kMaxKeyBytes = 32;
inline constexpr int kDroppedByteIndex = kMaxKeyBytes / 2;

// How long to wait for the byte after a lone ESC before taking it as the Esc key.
inline constexpr int kEscapeWaitMilliseconds = 200;

// How long to wait for the rest of a sequence, string or character already begun.
inline constexpr int kSequenceWaitMilliseconds = 1000;

// No erase character configured on the terminal.
inline constexpr int kNoEraseByte = -1;

// Decodes the key at the start of bytes[0..count), count from 1 to kMaxKeyBytes.
// inputIdle says that no further byte arrived within the wait asked for by the previous
// kNeedMore verdict (false when more input may follow). eraseByte is the terminal's erase
// character (kNoEraseByte for none); it and DEL (127) are the Backspace key.
// Never reads beyond count; bytes after `consumed` belong to the next key. With
// inputIdle true the verdict is never kNeedMore. A control sequence (ESC [, ESC O) that
// names no key is consumed to its final byte, and a string (ESC ] P X ^ _: OSC, DCS, SOS,
// PM, APC) to its BEL or ESC \; neither ends the wait.
PauseKey decodeTerminalKey(const unsigned char* bytes, int count, bool inputIdle, int eraseByte);

}  // namespace trb2asc

#endif  // TRB2ASC_CONSOLE_TERMINAL_KEY_DECODE_H_
