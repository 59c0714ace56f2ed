// The platform half of the key pause: key_pause_posix.cpp and key_pause_win32.cpp
// implement it; only key_pause.cpp calls it.
#ifndef TRB2ASC_CONSOLE_KEY_PAUSE_PLATFORM_H_
#define TRB2ASC_CONSOLE_KEY_PAUSE_PLATFORM_H_

#include "console/key_code.h"

namespace trb2asc {

// Reads one key with the terminal (/dev/tty) or console (CONIN$, CONOUT$) in single-key
// mode: no line editing, no echo, no signal or flow-control keys. Opens it on first use
// and keeps it (a failed open is not retried). Shows kPromptOnTerminal there first when
// standard output goes elsewhere; reads until a key ends the wait (input typed before
// the call is read first, not discarded); puts the mode back on every path; echoes the
// key there (a screen that cannot be written only loses the echo). Returns true with the
// key in *key (status kKey), or false when there is no terminal or console, its mode
// cannot be read, or a read failed.
bool readKeyAtTerminal(PauseKey* key);

}  // namespace trb2asc

#endif  // TRB2ASC_CONSOLE_KEY_PAUSE_PLATFORM_H_
