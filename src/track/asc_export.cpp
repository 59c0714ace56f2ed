#include "track/asc_export.h"

#include <string.h>

#include "track/record_walk.h"

namespace trb2asc {

ExportResult exportAscFile(const char* outputPath, const TrackStore& store, int32_t pointCount,
                           const char* inputPath, const FileIdentity& input) {
  if (strlen(outputPath) > kMaxPathLength) {
    return ExportResult{ExportStatus::kNotCreatable, 0};
  }
  const ProtectedInput loaded{inputPath, input};
  static OutputFile file;  // a plain record of two path buffers: kept off the stack
  switch (openOutputFile(outputPath, ProtectedInputs{&loaded, 1}, &file)) {
    case OutputOpen::kFailed:
      return ExportResult{ExportStatus::kNotCreatable, 0};
    case OutputOpen::kIsProtected:
      return ExportResult{ExportStatus::kIsInput, 0};
    case OutputOpen::kOpened:
      break;
  }
  // The text of a whole store, made at once and written with one call.
  static char text[kAscTextCapacity];
  const AscText walked = writeAscText(store, pointCount, text);
  static_cast<void>(writeOutputFile(&file, text, walked.length));  // kept for the commit
  if (!commitOutputFile(&file)) {
    return ExportResult{ExportStatus::kWriteFailed, 0};
  }
  return ExportResult{ExportStatus::kWritten, walked.lastRecord};
}

}  // namespace trb2asc
