// trbconv's standard streams: standard input as a track source, standard output as an
// output, and the way a run ends when the reader of its output has gone away.
#ifndef TRB2ASC_TRBCONV_STANDARD_STREAMS_H_
#define TRB2ASC_TRBCONV_STANDARD_STREAMS_H_

#include "io/file.h"

namespace trb2asc {

// Prepares the run: standard input and output carry bytes unchanged (binary mode on
// Windows); a write to a pipe whose reader has gone away fails instead of ending the
// process (so that temporary files can be removed first), and so does a write past the
// file-size limit (an error for that output, not a kill). Call once, first.
void prepareStandardStreams();

// The standard streams as files; an invalid handle (every read and write fails with
// EBADF) for one the caller had closed.
FileHandle standardInputFile();
FileHandle standardOutputFile();

// While a file output is being written: the temporary file that an interrupt, a hang-up
// or a termination request removes before it ends the process (null: none). A killed run
// then leaves neither a half-written output nor the temporary file (SIGKILL aside).
void removeOnTermination(const char* temporaryPath);

// True when standard input is a terminal or console (nobody would type a track there).
bool standardInputIsTerminal();

// True when the last failed write of a FileHandle failed because its reader has gone away.
bool lastWriteHitClosedPipe(int error);

// Ends the process as a closed pipe ends cat or grep: by the signal a write into it
// raises by default (POSIX), or with status 1 where there is none (Windows). Does not
// return.
[[noreturn]] void endByClosedPipe();

}  // namespace trb2asc

#endif  // TRB2ASC_TRBCONV_STANDARD_STREAMS_H_
