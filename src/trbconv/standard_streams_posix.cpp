#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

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
  // A closed descriptor 0 to 2 would be taken by the first file opened, and output
  // meant for the caller's stream would land in it.
  for (int fd = 0; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      static_cast<void>(open("/dev/null", O_RDWR));  // takes the lowest free number: fd
    }
  }
  setSignalAction(SIGPIPE, SIG_IGN);
  setSignalAction(SIGXFSZ, SIG_IGN);
}

FileHandle standardInputFile() {
  return FileHandle{STDIN_FILENO};
}

FileHandle standardOutputFile() {
  return FileHandle{STDOUT_FILENO};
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
