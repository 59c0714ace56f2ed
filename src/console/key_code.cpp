#include "console/key_code.h"

namespace trb2asc {

namespace {

// Second codes by deciding modifier: plain, Shift, Ctrl, Alt; in ExtendedKey order.
constexpr unsigned char kSecondCodes[][4] = {
    {72, 72, 141, 152},    // Up
    {80, 80, 145, 160},    // Down
    {77, 77, 116, 157},    // Right
    {75, 75, 115, 155},    // Left
    {71, 71, 119, 151},    // Home
    {79, 79, 117, 159},    // End
    {73, 73, 132, 153},    // Page Up
    {81, 81, 118, 161},    // Page Down
    {82, 82, 146, 162},    // Insert
    {83, 83, 147, 163},    // Delete
    {59, 84, 94, 104},     // F1
    {60, 85, 95, 105},     // F2
    {61, 86, 96, 106},     // F3
    {62, 87, 97, 107},     // F4
    {63, 88, 98, 108},     // F5
    {64, 89, 99, 109},     // F6
    {65, 90, 100, 110},    // F7
    {66, 91, 101, 111},    // F8
    {67, 92, 102, 112},    // F9
    {68, 93, 103, 113},    // F10
    {133, 135, 137, 139},  // F11
    {134, 136, 138, 140},  // F12
};

}  // namespace

PauseKey needMore(int waitMilliseconds) {
  PauseKey key;
  key.status = KeyStatus::kNeedMore;
  key.waitMilliseconds = waitMilliseconds;
  return key;
}

PauseKey skipped(int consumed) {
  PauseKey key;
  key.consumed = consumed;
  return key;
}

PauseKey endingKey(int consumed, int result, int pending, int shown) {
  PauseKey key;
  key.status = KeyStatus::kKey;
  key.consumed = consumed;
  key.resultCode = result;
  key.pendingCode = pending;
  if (shown >= 0) {
    key.echo[0] = static_cast<unsigned char>(shown);
    key.echoLength = 1;
  }
  return key;
}

PauseKey extendedKey(ExtendedKey which, Modifiers held, bool separateBlock) {
  const bool alt = (held & kAltHeld) != 0;
  const int column = alt ? 3 : (held & kCtrlHeld) != 0 ? 2 : (held & kShiftHeld) != 0 ? 1 : 0;
  const bool cursorKey = static_cast<int>(which) < static_cast<int>(ExtendedKey::kF1);
  const bool extended = which == ExtendedKey::kF11 || which == ExtendedKey::kF12 ||
                        (cursorKey && separateBlock && !alt);
  return endingKey(0, extended ? kFirstCodeExtended : kFirstCodeZero,
                   kSecondCodes[static_cast<int>(which)][column]);
}

}  // namespace trb2asc
