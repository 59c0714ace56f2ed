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

}  // namespace

void prepareStandardStreams() {
  guardStandardDescriptors();
  setSignalAction(SIGPIPE, SIG_IGN);
  setSignalAction(SIGXFSZ, SIG_IGN);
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
