/*
 * Runs one conversion: prints the title unless quiet, loads the input into the single static
 * store, reports any load failure, shows the overflow notice with its pause, exports the loaded
 * bytes, prints the summary line and pauses for a key unless quiet. Help and version requests
 * print their text and return before any file is touched. The load must come before the export,
 * because both work on the same store.
 */
#include "trb2asc/run_sequence.h"

#include "console/console_output.h"
#include "console/key_pause.h"
#include "track/asc_export.h"
#include "track/decimal_format.h"
#include "track/track_loader.h"
#include "track/track_store.h"

namespace trb2asc {

namespace {

// The run's one store: static, so zero-filled before main and never allocated.
TrackStore gStore;

// "<path><failure>", one message.
void report(const char* path, const char* failure) {
  const char* parts[] = {path, failure};
  consoleWriteMessage(parts, 2);
}

// value's decimal text, zero-terminated, in number (kMaxDecimalLength + 1 bytes).
const char* decimalText(unsigned value, char* number) {
  // formatDecimal's return value is used as the digit count, so the terminator lands just after
  // the last digit: 65535 gives 5 digits and number[5] = '\0'.
  number[formatDecimal(value, number)] = '\0';
  return number;
}

void reportOverflow() {
  char number[kMaxDecimalLength + 1];
  const char* parts[] = {"**** ceTrackTail too big to read into memory buffer: ",
                         decimalText(static_cast<unsigned>(kStoreCapacity), number), "\n"};
  consoleWriteMessage(parts, 3);
  consoleWrite(kPressAnyKey);
  waitForKey();
}

// Exports the loaded store, reports a failure, and returns the number for the summary.
int exportStore(const RunOptions& options, const LoadResult& load) {
  const ExportResult exported =
      exportAscFile(options.outputPath, gStore, load.pointCount, options.inputPath, load.source);
  switch (exported.status) {
    case ExportStatus::kWritten:
      break;
    case ExportStatus::kNotCreatable:
      report(options.outputPath, " could not opend!\n");
      break;
    case ExportStatus::kIsInput:
      report(options.outputPath, " is the input file, not overwritten!\n");
      break;
    case ExportStatus::kWriteFailed:
      report(options.outputPath, " could not be written!\n");
      break;
  }
  return exported.lastRecord;
}

}  // namespace

int runConverter(const RunOptions& options) {
  if (options.request == RunRequest::kHelp) {
    consoleWrite(kUsageText);
    return 0;
  }
  if (options.request == RunRequest::kVersion) {
    consoleWrite(kVersionLine);
    return 0;
  }
  if (!options.quiet) {
    consoleWrite(kTitleLine);
  }
  const LoadResult load = loadTrackTail(options.inputPath, gStore);
  switch (load.status) {
    case LoadStatus::kLoaded:
      break;
    case LoadStatus::kNotOpened:
    case LoadStatus::kNotRegular:
    case LoadStatus::kInUse:
      // kNotRegular and kInUse get the same message as kNotOpened, and no errno text is printed.
      report(options.inputPath, " could not opened!\n");
      break;
    case LoadStatus::kReadFailed:
      report(options.inputPath, " could not be read!\n");
      break;
  }
  // The overflow message and its pause come before the export, whatever quiet says.
  if (load.overflow) {
    reportOverflow();
  }
  // A failed load leaves loadedBytes at -1 and a file of 204 bytes or fewer leaves it at 0, so
  // neither reaches the export or the summary line.
  if (load.loadedBytes > 0) {
    const int examined = exportStore(options, load);
    if (!options.quiet) {
      char number[kMaxDecimalLength + 1];
      const char* parts[] = {options.inputPath,
                             " --> ",
                             options.outputPath,
                             " : ",
                             decimalText(static_cast<unsigned>(examined), number),
                             " Trackpoints\n"};
      consoleWriteMessage(parts, 6);
    }
  }
  if (!options.quiet) {
    consoleWrite(kPressAnyKey);
    waitForKey();
  }
  // The exit status is 0 even after a failed load or export.
  return 0;
}

}  // namespace trb2asc
