// The part of the key pause that every platform shares: the second code of a two-code
// key, kept for the next pause.
#include "console/key_pause.h"

#include "console/key_pause_platform.h"

namespace trb2asc {

namespace {

// The second code of the last two-code key, until the next pause returns it.
int gPendingCode = -1;

}  // namespace

int waitForKey() {
  if (gPendingCode >= 0) {
    const int pending = gPendingCode;
    gPendingCode = -1;
    return pending;  // no wait and no echo
  }
  PauseKey key;
  if (!readKeyAtTerminal(&key)) {
    return -1;
  }
  gPendingCode = key.pendingCode;
  return key.resultCode;
}

}  // namespace trb2asc
