// Key-press pause: holds the program until one key is pressed at the terminal or
// console (not standard input) and echoes it there.
#ifndef TRB2ASC_CONSOLE_KEY_PAUSE_H_
#define TRB2ASC_CONSOLE_KEY_PAUSE_H_

namespace trb2asc {

// The prompt as the pause shows it on a terminal or console, and as the callers print
// it on standard output before every pause (from its line feed on; the console output
// writes that as CR LF).
inline constexpr char kPromptOnTerminal[] = "\r\nPress any key";
inline constexpr const char* kPressAnyKey = kPromptOnTerminal + 1;

// Waits for one key press and echoes it.
// Returns the key's code (0 to 255), or -1 when no key could be read (no terminal or
// console, or a failed read); -1 is never echoed. A key with a two-code form returns its
// first code (0 or 224) and keeps the second, which the next call returns at once without
// waiting or echoing. When it waits and standard output is not the terminal or console it
// reads (a file, a pipe), it first shows kPromptOnTerminal there, so that the prompt is
// seen; standard output gets nothing from it. The terminal's settings are restored before
// it returns. While it waits, a catchable signal whose default action ends the process
// restores them first and then takes that action; SIGTSTP, SIGTTIN and SIGTTOU restore
// them for the stop, and raw mode returns when the process continues in the foreground.
// An end no handler sees (SIGKILL; the signals the C library reserves for itself, 32 to
// 34) is noticed by a guard process, which restores them right after it. Signals ignored
// on entry stay ignored; the signal actions found on entry are back when it returns.
// The codes are a contract kept on purpose (see PauseKey): callers get the two-code form
// of special keys even though this program only echoes them.
int waitForKey();

}  // namespace trb2asc

#endif  // TRB2ASC_CONSOLE_KEY_PAUSE_H_
