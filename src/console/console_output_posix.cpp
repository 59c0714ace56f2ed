#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include "console/console_output.h"
#include "system/standard_descriptors.h"
#include "system/write_all.h"

namespace trb2asc {

namespace {

void ignoreSignal(int signalNumber) {
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  static_cast<void>(sigaction(signalNumber, &ignore, nullptr));
}

}  // namespace

void prepareStandardOutput() {
  guardStandardDescriptors();
  ignoreSignal(SIGPIPE);
  ignoreSignal(SIGXFSZ);
  // Should setvbuf fail, output is merely buffered; there is nowhere to report it.
  static_cast<void>(setvbuf(stdout, nullptr, _IONBF, 0));
}

void writeStandardOutput(const char* bytes, size_t length) {
  // The reader gone away (EPIPE) or an unusable descriptor: the text is dropped.
  static_cast<void>(writeAll(STDOUT_FILENO, bytes, length));
}

void writeStandardError(const char* bytes, size_t length) {
  static_cast<void>(writeAll(STDERR_FILENO, bytes, length));
}

}  // namespace trb2asc
