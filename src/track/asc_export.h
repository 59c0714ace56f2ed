// Coordinate text export: writes the kept records of a track store to a coordinate text
// file, one CR LF line each. Prints nothing: it says what happened and the caller tells
// the user.
#ifndef TRB2ASC_TRACK_ASC_EXPORT_H_
#define TRB2ASC_TRACK_ASC_EXPORT_H_

#include <stddef.h>
#include <stdint.h>

#include "io/file.h"
#include "track/track_store.h"

namespace trb2asc {

// Longest output path accepted; a longer one is refused, never shortened.
inline constexpr size_t kMaxPathLength = 253;

enum class ExportStatus {
  kWritten,       // every line reached the file and it was closed without error
  kNotCreatable,  // not created or held (or the path is too long): nothing was created
  kIsInput,       // it names the input: nothing was created or changed
  kWriteFailed,   // a write or the close failed
};

struct ExportResult {
  ExportStatus status;
  int lastRecord;  // number of the last record examined; 0 unless kWritten
};

// Walks store (loaded with pointCount) and writes its coordinate text to outputPath,
// creating or replacing it through openOutputFile: a regular file at the path keeps its
// earlier content unless the new text is complete. The output is refused when it is the
// input: the file `input` (the one loaded) or the file `inputPath` names when the output
// is opened. When outputPath is the file standard output (or another standard
// descriptor) writes to, the text goes through that descriptor at its current position,
// between the console text before and after it.
ExportResult exportAscFile(const char* outputPath, const TrackStore& store, int32_t pointCount,
                           const char* inputPath, const FileIdentity& input);

}  // namespace trb2asc

#endif  // TRB2ASC_TRACK_ASC_EXPORT_H_
