#include "track/asc_export.h"

#include <string.h>

#include "console/console_output.h"
#include "track/record_walk.h"
#include "track/track_store.h"

namespace trb2asc {

namespace {

// The walk writes its lines straight into data and hands over large blocks; the output
// remembers a failed write and attempts nothing more.
struct OutputBuffer {
  OutputFile file;
  char data[8192];
};

void writeBlock(void* context, const char* text, size_t length) {
  OutputBuffer* out = static_cast<OutputBuffer*>(context);
  static_cast<void>(writeOutputFile(&out->file, text, length));  // reported by the commit
}

void reportOutput(const char* path, const char* failure) {
  consoleWrite(path);
  consoleWrite(failure);
}

}  // namespace

int exportAscFile(const char* outputPath, int32_t pointCount, const char* inputPath,
                  const FileIdentity& input) {
  if (strlen(outputPath) > kMaxPathLength) {
    reportOutput(outputPath, " could not opend!\n");
    return 0;
  }
  const ProtectedInput loaded{inputPath, input};
  OutputBuffer out;
  switch (openOutputFile(outputPath, ProtectedInputs{&loaded, 1}, &out.file)) {
    case OutputOpen::kFailed:
      reportOutput(outputPath, " could not opend!\n");
      return 0;
    case OutputOpen::kIsProtected:
      reportOutput(outputPath, " is the input file, not overwritten!\n");
      return 0;
    case OutputOpen::kOpened:
      break;
  }
  const int lastRecord =
      walkTrackText(trackStore(), pointCount, out.data, sizeof out.data, writeBlock, &out);
  if (!commitOutputFile(&out.file)) {
    reportOutput(outputPath, " could not be written!\n");
    return 0;
  }
  return lastRecord;
}

}  // namespace trb2asc
