#include <windows.h>

#include <errno.h>
#include <stdlib.h>

#include "trbconv/standard_streams.h"

namespace trb2asc {

// The handles are used directly, below the C library's text mode: nothing is translated.
void prepareStandardStreams() {}

FileHandle standardInputFile() {
  return FileHandle{reinterpret_cast<intptr_t>(GetStdHandle(STD_INPUT_HANDLE))};
}

FileHandle standardOutputFile() {
  return FileHandle{reinterpret_cast<intptr_t>(GetStdHandle(STD_OUTPUT_HANDLE))};
}

bool standardInputIsTerminal() {
  DWORD mode;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != FALSE;
}

bool lastWriteHitClosedPipe(int error) {
  return error == EPIPE;
}

void endByClosedPipe() {
  ExitProcess(1);
}

}  // namespace trb2asc
