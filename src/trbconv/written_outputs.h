// The outputs a -d run has written, so that a second input of the same name is refused
// instead of replacing the first one's output. Each is remembered by its identity and
// stamp as it stood after the commit: a file another program put there since, even one
// that took a freed identity, is not taken for one of them. O(1) per output.
#ifndef TRB2ASC_TRBCONV_WRITTEN_OUTPUTS_H_
#define TRB2ASC_TRBCONV_WRITTEN_OUTPUTS_H_

#include <stddef.h>

namespace trb2asc {

// Forgets every output and makes room for `outputs` of them (at most kMaxInputs); the
// memory touched grows with `outputs`, not with the largest run.
void startWrittenOutputs(size_t outputs);

// Remembers the file at path (an output just committed) as written by this run. Does
// nothing when the file cannot be looked at or the room is used up.
void noteWrittenOutput(const char* path);

// True when path names a file this run wrote and that has not changed since.
bool writtenByThisRun(const char* path);

}  // namespace trb2asc

#endif  // TRB2ASC_TRBCONV_WRITTEN_OUTPUTS_H_
