#include "console/console_key_event.h"

namespace trb2asc {

namespace {

// The cursor and editing keys: the separate block (enhanced) and the keypad with Num
// Lock off report the same virtual keys.
constexpr CodeEntry<ExtendedKey> kCursorKeys[] = {
    {kVirtualUp, ExtendedKey::kUp},         {kVirtualDown, ExtendedKey::kDown},
    {kVirtualRight, ExtendedKey::kRight},   {kVirtualLeft, ExtendedKey::kLeft},
    {kVirtualHome, ExtendedKey::kHome},     {kVirtualEnd, ExtendedKey::kEnd},
    {kVirtualPageUp, ExtendedKey::kPageUp}, {kVirtualPageDown, ExtendedKey::kPageDown},
    {kVirtualInsert, ExtendedKey::kInsert}, {kVirtualDelete, ExtendedKey::kDelete},
};

// Scan codes of the main-block keys whose Alt form is a two-code key with the scan code
// as second code (Esc, Backspace, Enter, letters, punctuation); the digit row has its
// own codes.
bool hasAltScanForm(uint16_t scanCode) {
  return scanCode == 1 || scanCode == 14 || (scanCode >= 16 && scanCode <= 28) ||
         (scanCode >= 30 && scanCode <= 41) || (scanCode >= 43 && scanCode <= 53);
}

// The two-code form of the key with `held`, or a skip when it has none.
PauseKey twoCodeForm(const ConsoleKeyEvent& event, Modifiers held) {
  const uint16_t key = event.virtualKey;
  const uint16_t scan = event.scanCode;
  const bool enhanced = (event.controlState & kEnhancedKey) != 0;
  // The deciding modifier: Alt over Ctrl over Shift.
  const bool alt = (held & kAltHeld) != 0;
  const bool ctrl = !alt && (held & kCtrlHeld) != 0;
  const bool shift = !alt && !ctrl && (held & kShiftHeld) != 0;
  ExtendedKey cursor = ExtendedKey::kUp;

  if (key >= kVirtualF1 && key <= kVirtualF12) {
    return extendedKey(functionKey(1 + (key - kVirtualF1)), held, enhanced);
  }
  if (lookUpCode(kCursorKeys, key, &cursor)) {
    // Alt on the keypad composes character codes; it is not a key of its own.
    return alt && !enhanced ? skipped(0) : extendedKey(cursor, held, enhanced);
  }
  if (key == kVirtualTab && (shift || ctrl)) {
    return endingKey(0, kFirstCodeZero, ctrl ? kCtrlTabCode : kShiftTabCode);
  }
  if (key == kVirtualDigit2 && ctrl) {
    return endingKey(0, kFirstCodeZero, kCtrl2Code);
  }
  if (alt && scan == 28 && enhanced) {  // keypad Enter
    return endingKey(0, kFirstCodeZero, 166);
  }
  if (alt && !enhanced && scan >= 2 && scan <= 13) {  // 1 to 0, minus, equals
    return endingKey(0, kFirstCodeZero, 118 + scan);
  }
  if (alt && !enhanced && hasAltScanForm(scan)) {
    return endingKey(0, kFirstCodeZero, scan);
  }
  return skipped(0);
}

}  // namespace

PauseKey decideKeyEvent(const ConsoleKeyEvent& event) {
  if (!event.keyDown) {
    return skipped(0);
  }
  const uint32_t state = event.controlState;
  const Modifiers held = ((state & (kLeftAltPressed | kRightAltPressed)) != 0 ? kAltHeld : 0) |
                         ((state & (kLeftCtrlPressed | kRightCtrlPressed)) != 0 ? kCtrlHeld : 0) |
                         ((state & kShiftPressed) != 0 ? kShiftHeld : 0);
  PauseKey key;
  if ((held & kAltHeld) != 0 && (held & kCtrlHeld) != 0 && event.character != 0) {
    key = endingKey(0, event.character);  // AltGr: a character of the layout
  } else {
    // The two-code form wins even when the console attaches a character (Alt+A may carry
    // 'a', Shift+Tab a tab), so that those keys keep their extended codes.
    key = twoCodeForm(event, held);
    if (key.status != KeyStatus::kKey && event.character != 0) {
      key = endingKey(0, event.character);
    }
  }
  if (key.status == KeyStatus::kKey) {  // the console shows the returned code's byte as it is
    key.echo[0] = static_cast<unsigned char>(key.resultCode);
    key.echoLength = 1;
  }
  return key;
}

}  // namespace trb2asc
