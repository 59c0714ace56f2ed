#include <errno.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include "system/standard_descriptors.h"
#include "trbconv/standard_streams.h"

namespace trb2asc {

namespace {

void setSignalAction(int signalNumber, void (*action)(int)) {
  struct sigaction change = {};
  change.sa_handler = action;
  sigemptyset(&change.sa_mask);
  static_cast<void>(sigaction(signalNumber, &change, nullptr));
}

// The temporary file to remove when a signal ends the run; read by the handler.
const char* volatile gTemporaryPath = nullptr;

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void removeTemporaryAndEnd(int signalNumber) {
  const char* path = gTemporaryPath;
  if (path != nullptr) {
    static_cast<void>(unlink(path));  // async-signal-safe
  }
  setSignalAction(signalNumber, SIG_DFL);
  static_cast<void>(raise(signalNumber));
}

}  // namespace

void removeOnTermination(const char* temporaryPath) {
  gTemporaryPath = temporaryPath;
}

void prepareStandardStreams() {
  guardStandardDescriptors();
  setSignalAction(SIGPIPE, SIG_IGN);
  setSignalAction(SIGXFSZ, SIG_IGN);
  // Signals the caller had ignored (nohup, a shell's background job) stay ignored.
  for (const int signalNumber : kEndingSignals) {
    struct sigaction current;
    if (sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) {
      setSignalAction(signalNumber, removeTemporaryAndEnd);
    }
  }
}

// A descriptor the caller had closed holds /dev/null now: an invalid handle makes its
// reads and writes fail, as they would have, instead of passing for empty or written.
FileHandle standardInputFile() {
  return FileHandle{standardDescriptorWasClosed(STDIN_FILENO) ? -1 : STDIN_FILENO};
}

FileHandle standardOutputFile() {
  return FileHandle{standardDescriptorWasClosed(STDOUT_FILENO) ? -1 : STDOUT_FILENO};
}

bool standardInputIsTerminal() {
  return isatty(STDIN_FILENO) == 1;
}

bool lastWriteHitClosedPipe(int error) {
  return error == EPIPE;
}

void endByClosedPipe() {
  setSignalAction(SIGPIPE, SIG_DFL);
  sigset_t pipeOnly;
  sigemptyset(&pipeOnly);
  sigaddset(&pipeOnly, SIGPIPE);
  static_cast<void>(sigprocmask(SIG_UNBLOCK, &pipeOnly, nullptr));
  static_cast<void>(raise(SIGPIPE));
  _exit(1);  // only when the signal could not end the process
}

}  // namespace trb2asc
