// Temporary files removed before a signal ends the process. The outputs with a temporary
// file are kept in a list the handler walks; the list changes only while the signals
// that run the handler are held back, so the handler never sees it half changed.
#include <signal.h>
#include <unistd.h>

#include "io/file.h"
#include "io/output_platform.h"
#include "system/ending_signals.h"

namespace trb2asc {

namespace {

// Only the signals sent from outside (and the real-time ones): the faults are the program's
// own errors, whose report and core dump stay as they are, and a program that writes
// outputs ignores SIGPIPE and SIGXFSZ and reports the failed write instead.

OutputFile* volatile gTemporaries = nullptr;
sigset_t gHeldBefore;
bool gHandled = false;  // the handler is installed: holding signals back matters

sigset_t endingSignals() {
  sigset_t set;
  sigemptyset(&set);
  forEachRequestSignal([&set](int signalNumber) { sigaddset(&set, signalNumber); });
  return set;
}

// Only async-signal-safe calls: unlink, sigaction, raise.
void removeTemporariesAndEnd(int signalNumber) {
  for (const OutputFile* out = gTemporaries; out != nullptr; out = out->nextTemporary) {
    if (out->temporary[0] != '\0') {
      static_cast<void>(unlink(out->temporary));
    }
  }
  struct sigaction byDefault = {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  static_cast<void>(sigaction(signalNumber, &byDefault, nullptr));
  // Delivered once the handler returns and the signal is no longer blocked: the process
  // ends as the signal would have ended it.
  static_cast<void>(raise(signalNumber));
}

}  // namespace

void holdEndingSignals() {
  if (gHandled) {
    const sigset_t ending = endingSignals();
    static_cast<void>(sigprocmask(SIG_BLOCK, &ending, &gHeldBefore));
  }
}

void releaseEndingSignals() {
  if (gHandled) {
    static_cast<void>(sigprocmask(SIG_SETMASK, &gHeldBefore, nullptr));
  }
}

void registerTemporary(OutputFile* out) {
  out->nextTemporary = gTemporaries;
  gTemporaries = out;
}

void forgetTemporary(OutputFile* out) {
  for (OutputFile* volatile* link = &gTemporaries; *link != nullptr;
       link = &(*link)->nextTemporary) {
    if (*link == out) {
      *link = out->nextTemporary;
      break;
    }
  }
  out->nextTemporary = nullptr;
}

void removeTemporaryFilesOnSignals() {
  gHandled = true;
  struct sigaction action = {};
  action.sa_handler = removeTemporariesAndEnd;
  action.sa_mask = endingSignals();  // one handler at a time
  forEachRequestSignal([&action](int signalNumber) {
    struct sigaction current;
    // Only a signal left to its default action would end the process: one the caller
    // ignores (nohup, a shell's background job) stays ignored, and one it handles (a
    // program that embeds the conversion, such as a fuzzer's timer) stays its own.
    if (sigaction(signalNumber, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) == 0 &&
        current.sa_handler == SIG_DFL) {
      static_cast<void>(sigaction(signalNumber, &action, nullptr));
    }
  });
}

}  // namespace trb2asc
