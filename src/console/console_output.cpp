#include "console/console_output.h"

#include <string.h>

namespace trb2asc {

namespace {

// A message is translated into one block and written with one call, so that runs
// appending to one log never interleave inside a line. Only a message longer than this
// (a path of several kilobytes) takes more than one write.
constexpr size_t kMessageBlock = 16384;

}  // namespace

void consoleWriteMessage(const char* const* parts, size_t count) {
  static char block[kMessageBlock];
  size_t used = 0;
  for (size_t p = 0; p < count; ++p) {
    for (const char* c = parts[p]; *c != '\0'; ++c) {
      if (used + 2 > sizeof block) {
        writeStandardOutput(block, used);
        used = 0;
      }
      // The program writes its own CR LF, the same on every platform.
      if (*c == '\n') {
        block[used++] = '\r';
      }
      block[used++] = *c;
    }
  }
  if (used > 0) {
    writeStandardOutput(block, used);
  }
}

void consoleWrite(const char* text) {
  consoleWriteMessage(&text, 1);
}

}  // namespace trb2asc
