// Key codes of the key pause: what one key gives the caller (one code, or two for a key
// without a character of its own), what is echoed for it, and the verdict a decoder gives
// on the bytes or the event it was handed. Shared by the terminal decoder and the Windows
// console key decision, so that both builds report the same codes.
#ifndef TRB2ASC_CONSOLE_KEY_CODE_H_
#define TRB2ASC_CONSOLE_KEY_CODE_H_

namespace trb2asc {

enum class KeyStatus {
  kNeedMore,  // terminal only: the bytes so far start a key; read one more or report idle
  kKey,       // a key that ends the wait; see the codes
  kSkip,      // a key, sequence or event that ends no wait
};

// The codes are a contract kept on purpose: a key without a character of its own comes
// as two codes, 0 or 224 and then its PC extended key code, as every caller of the pause
// has always been given them, even where this program itself only echoes them.
struct PauseKey {
  KeyStatus status = KeyStatus::kSkip;
  int consumed = 0;            // terminal, kKey and kSkip: bytes used, 1 to the count given
  int waitMilliseconds = 0;    // terminal, kNeedMore: how long to wait for the next byte
  int resultCode = 0;          // kKey: the code the pause returns, 0 to 255
  int pendingCode = -1;        // kKey: second code of a two-code key, or -1 for none
  int echoLength = 0;          // kKey: bytes to echo, 0 when nothing is shown
  unsigned char echo[4] = {};  // kKey: the echo, written to the terminal or console screen
};

// The three verdicts: more bytes wanted within waitMilliseconds; `consumed` bytes that
// end no wait; a key of `consumed` bytes ending the wait with `result`, keeping `pending`
// as its second code (-1 for none) and echoing the byte `shown` (-1 for nothing).
PauseKey needMore(int waitMilliseconds);
PauseKey skipped(int consumed);
PauseKey endingKey(int consumed, int result, int pending = -1, int shown = -1);

// First codes of the two-code keys, and the second codes outside the cursor and
// function keys.
inline constexpr int kFirstCodeZero = 0;        // F1 to F10, Alt forms, the keypad
inline constexpr int kFirstCodeExtended = 224;  // the separate cursor block, F11, F12
inline constexpr int kShiftTabCode = 15;
inline constexpr int kCtrlTabCode = 148;
inline constexpr int kCtrl2Code = 3;

// The modifier keys held with a key: a set of these bits, with xterm's values (its
// modifier parameter is 1 plus the bits).
using Modifiers = unsigned;
inline constexpr Modifiers kShiftHeld = 1;
inline constexpr Modifiers kAltHeld = 2;
inline constexpr Modifiers kCtrlHeld = 4;

// The cursor and editing keys, then the function keys F1 to F12.
enum class ExtendedKey {
  kUp,
  kDown,
  kRight,
  kLeft,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kInsert,
  kDelete,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
};

// Returns the function key F`number`; number must be 1 to 12.
inline ExtendedKey functionKey(int number) {
  return static_cast<ExtendedKey>(static_cast<int>(ExtendedKey::kF1) + number - 1);
}

// Returns `which` held with `held` as a key ending the wait, nothing consumed or echoed.
// Its first code is 224 for F11 and F12, and for a cursor or editing key of the separate
// block (separateBlock) without Alt; 0 for every other. Its second code is the PC
// extended key code under the deciding modifier: Alt over Ctrl over Shift.
PauseKey extendedKey(ExtendedKey which, Modifiers held, bool separateBlock);

// One row of a small code table.
template <typename To>
struct CodeEntry {
  int from;
  To to;
};

// Looks `from` up in table: returns true with the row's value in *to, or false.
template <typename To, int kRows>
bool lookUpCode(const CodeEntry<To> (&table)[kRows], int from, To* to) {
  for (const CodeEntry<To>& entry : table) {
    if (entry.from == from) {
      *to = entry.to;
      return true;
    }
  }
  return false;
}

}  // namespace trb2asc

#endif  // TRB2ASC_CONSOLE_KEY_CODE_H_
