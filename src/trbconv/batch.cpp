#include "trbconv/batch.h"

#include <errno.h>
#include <string.h>

#include "formats/globe_filter.h"
#include "formats/named_track.h"
#include "formats/output_format.h"
#include "formats/point_bounds.h"
#include "formats/svg_writer.h"
#include "formats/text_block.h"
#include "formats/track_name.h"
#include "formats/track_summary.h"
#include "io/file.h"
#include "track/decimal_format.h"
#include "track/record_walk.h"
#include "track/track_loader.h"
#include "track/track_store.h"
#include "trbconv/batch_output.h"
#include "trbconv/options.h"
#include "trbconv/report.h"
#include "trbconv/standard_streams.h"
#include "trbconv/usage_text.h"
#include "trbconv/written_outputs.h"

namespace trb2asc {

namespace {

// ---- the run's static stores: none grows with the number of inputs it converts -------

TrackStore gStore;
TrackPoint gPoints[kMaxWalkRecords];
// Standard input as a first pass loaded it: it cannot be read twice.
TrackStore gStandardInputStore;
LoadResult gStandardInputLoad;
bool gStandardInputHeld = false;
// Slot 0: the input being converted (its path and the file it was read from); then every
// input by the identity it had when the run started, so that no output replaces an input
// this run has yet to read.
ProtectedInput gInputs[kMaxInputs + 1];
// Standard output's file while the data goes there: no input may be it (as cat refuses
// to read its own output).
FileIdentity gDataOutput{0, 0, false};
Output gOutput;
char gOutputPath[kOutputPathCapacity];
char gBlock[65536];

// ---- inputs -----------------------------------------------------------------------------

// One input that could be read, as the loop over the inputs hands it on.
struct Input {
  const char* path;  // as given
  LoadResult load;
  NamedTrack track;  // its name and points (only those on the globe when asked)
  size_t kept;       // points the range filter kept
  int lastRecord;    // number of the last record examined
};

// Loads the input at path into a store and reports (unless quiet) what went wrong or
// deserves a warning. Standard input is read once: a second load gives the first's store.
const TrackStore* loadInput(const char* path, bool quiet, LoadResult* load) {
  const TrackStore* store = &gStore;
  if (!namesStandardStream(path)) {
    *load = loadTrackTail(path, gStore);
  } else if (gStandardInputHeld) {
    *load = gStandardInputLoad;
    store = &gStandardInputStore;
  } else {
    *load = loadTrackTailFrom(standardInputFile(), gStandardInputStore);
    static_cast<void>(identityOfFile(standardInputFile(), &load->source));
    gStandardInputLoad = *load;
    gStandardInputHeld = true;
    store = &gStandardInputStore;
  }
  const bool isDataOutput =
      load->status == LoadStatus::kLoaded && sameFile(load->source, gDataOutput);
  if (quiet) {
    return load->status == LoadStatus::kLoaded && !isDataOutput ? store : nullptr;
  }
  if (isDataOutput) {
    reportProblem(path, "is standard output, not read");
    return nullptr;
  }
  switch (load->status) {
    case LoadStatus::kLoaded:
      break;
    case LoadStatus::kNotOpened:
      reportSystemError(path, "", load->error);
      return nullptr;
    case LoadStatus::kNotRegular:
      reportProblem(path, "not a regular file");
      return nullptr;
    case LoadStatus::kInUse:
      reportProblem(path, "in use by another program that writes it");
      return nullptr;
    case LoadStatus::kReadFailed:
      reportSystemError(path, "could not be read: ", load->error);
      return nullptr;
  }
  if (load->overflow) {
    reportProblem(path, "only the first 65,535 bytes after the point count are read");
  }
  if (walkedRecordCount(*store, load->pointCount) == 0) {
    reportProblem(path, "no records");
  }
  return store;
}

// "PATH: N <what>" with "1 <one>" for a single one, as a warning.
void reportCount(const char* path, size_t count, const char* one, const char* several) {
  char number[kMaxDecimalLength + 1];
  number[formatDecimal(static_cast<unsigned>(count), number)] = '\0';
  const char* parts[] = {shownPath(path), ": ", number, count == 1 ? one : several};
  reportLine(parts, 4);
}

// Reads the input at path into *input: its kept points, only those on the globe when
// globeOnly (with a warning, unless quiet, for those left out). False when it could not
// be read.
bool readInput(const char* path, bool globeOnly, bool quiet, Input* input) {
  const TrackStore* store = loadInput(path, quiet, &input->load);
  if (store == nullptr) {
    return false;
  }
  input->path = path;
  input->kept = collectTrackPoints(*store, input->load.pointCount, gPoints, &input->lastRecord);
  size_t count = input->kept;
  const size_t atZero = countPointsAtZero(gPoints, input->kept);
  if (atZero > 0 && !quiet) {
    // Random or zeroed bytes read as a track: the format has no magic number to refuse
    // them by, but a point at 0°,0° names the file that spoils a map.
    reportCount(path, atZero, " point at 0\xc2\xb0,0\xc2\xb0 (no position?)",
                " points at 0\xc2\xb0,0\xc2\xb0 (no position?)");
  }
  if (globeOnly) {
    count = keepPointsOnGlobe(gPoints, input->kept, gPoints);
    if (count < input->kept && !quiet) {
      reportCount(path, input->kept - count, " point off the globe left out",
                  " points off the globe left out");
    }
  }
  input->track = NamedTrack{trackNameOf(path, kNativePathStyle), gPoints, count};
  return true;
}

// What the loop does with each input that could be read; false stops the loop.
using InputVisit = bool (*)(void* context, const Input& input);

// The one loop over the inputs: reads each in the order given and hands those that could
// be read to visit. Returns false when an input could not be read (the others went on).
bool visitInputs(const ConvertOptions& options, bool globeOnly, bool quiet, InputVisit visit,
                 void* context) {
  bool allRead = true;
  static Input input;
  for (int i = 0; i < options.inputCount; ++i) {
    if (!readInput(options.inputs[i], globeOnly, quiet, &input)) {
      allRead = false;
      continue;
    }
    if (!visit(context, input)) {
      break;
    }
  }
  return allRead;
}

bool addToBounds(void* context, const Input& input) {
  addToPointBounds(*static_cast<PointBounds*>(context), input.track.points, input.track.count);
  return true;
}

// ---- the three ways of running ----------------------------------------------------------

struct IntoOne {
  const ConvertOptions* options;
  OutputHead head;
  size_t tracks;  // written so far
  bool failed;    // the output could not be opened
  TextBlock block;
  PointBounds* ownBounds;  // the one input's bounds, taken as it is written; else null
};

// Opens the output at the first input that could be read, so that a run none of whose
// inputs can be read touches no output.
bool writeIntoOne(void* context, const Input& input) {
  IntoOne& run = *static_cast<IntoOne*>(context);
  const FormatWriter& writer = run.options->format->writer;
  if (run.tracks == 0) {
    const size_t inputs = static_cast<size_t>(run.options->inputCount);
    if (!openOutput(run.options->outputPath, ProtectedInputs{gInputs, inputs + 1}, &gOutput)) {
      run.failed = true;
      return false;
    }
    run.block = makeTextBlock(gBlock, sizeof gBlock, writeToOutput, &gOutput);
    if (!run.head.severalInputs) {
      run.head.name = input.track.name;
    }
    if (run.ownBounds != nullptr) {
      addToPointBounds(*run.ownBounds, input.track.points, input.track.count);
    }
    writer.begin(run.head, run.block);
  }
  writer.track(input.track, run.tracks, run.block);
  ++run.tracks;
  return true;
}

// Every input into one output (a file or standard output), one track each.
int convertIntoOne(const ConvertOptions& options) {
  const FormatRow& format = *options.format;
  static PointBounds bounds;
  IntoOne run{&options,    OutputHead{holdsSeveralInputs(options), TextView{"", 0}, nullptr},
              0,           false,
              TextBlock{}, nullptr};
  if (run.head.severalInputs) {
    run.head.name = severalInputsName(options.outputPath);
  }
  if (format.needsBounds) {
    bounds = PointBounds{};
    run.head.bounds = &bounds;
    if (options.inputCount == 1) {
      // One input: its bounds are known once it is read, before its head is written.
      run.ownBounds = &bounds;
    } else {
      // A first pass, quiet: the second reports.
      static_cast<void>(visitInputs(options, format.pointsOnGlobeOnly, true, addToBounds, &bounds));
    }
  }
  int status = visitInputs(options, format.pointsOnGlobeOnly, false, writeIntoOne, &run)
                   ? kExitSuccess
                   : kExitFailure;
  if (run.failed) {
    return kExitFailure;
  }
  if (run.tracks > 0) {
    format.writer.end(run.block);
    flushText(run.block);
    if (!closeOutput(&gOutput, true)) {
      status = kExitFailure;
    }
  }
  return status;
}

struct EachIntoDirectory {
  const ConvertOptions* options;
  bool failed;  // an output failed
};

// The input's own output, in the directory, named after it.
bool writeIntoDirectory(void* context, const Input& input) {
  EachIntoDirectory& run = *static_cast<EachIntoDirectory*>(context);
  const ConvertOptions& options = *run.options;
  const FormatRow& format = *options.format;
  if (!directoryOutputPath(options.directory, input.path, format, gOutputPath,
                           sizeof gOutputPath)) {
    reportSystemError(input.path, "no output name in the directory: ", ENAMETOOLONG);
    run.failed = true;
    return true;
  }
  if (writtenByThisRun(gOutputPath)) {
    reportProblem(gOutputPath, "written for an earlier input of this run, not overwritten");
    run.failed = true;
    return true;
  }
  // This input by its path and the file it was read from, and every other by identity.
  gInputs[0] = ProtectedInput{input.path, input.load.source};
  const size_t inputs = static_cast<size_t>(options.inputCount);
  if (!openOutput(gOutputPath, ProtectedInputs{gInputs, inputs + 1, inputs}, &gOutput)) {
    run.failed = true;
    return true;
  }
  static PointBounds bounds;
  bounds = PointBounds{};
  if (format.needsBounds) {
    addToPointBounds(bounds, input.track.points, input.track.count);
  }
  TextBlock block = makeTextBlock(gBlock, sizeof gBlock, writeToOutput, &gOutput);
  format.writer.begin(OutputHead{false, input.track.name, format.needsBounds ? &bounds : nullptr},
                      block);
  format.writer.track(input.track, 0, block);
  format.writer.end(block);
  flushText(block);
  if (!closeOutput(&gOutput, true)) {
    run.failed = true;
    return true;
  }
  noteWrittenOutput(gOutputPath);
  return true;
}

// One output per input, in the directory, named after the input.
int convertEachIntoDirectory(const ConvertOptions& options) {
  EachIntoDirectory run{&options, false};
  startWrittenOutputs(static_cast<size_t>(options.inputCount));
  const bool allRead =
      visitInputs(options, options.format->pointsOnGlobeOnly, false, writeIntoDirectory, &run);
  return allRead && !run.failed ? kExitSuccess : kExitFailure;
}

bool describe(void* context, const Input& input) {
  TextBlock& block = *static_cast<TextBlock*>(context);
  writeSummaryLine(
      input.path,
      summarizeTrack(input.track.points, input.track.count, input.lastRecord, input.load.overflow),
      block);
  // Each line reaches the reader before the next input is read.
  flushText(block);
  return true;
}

// A summary line per input on standard output.
int describeEach(const ConvertOptions& options) {
  startStandardOutput(&gOutput);
  TextBlock block = makeTextBlock(gBlock, sizeof gBlock, writeToOutput, &gOutput);
  writeSummaryHead(block);
  int status = visitInputs(options, false, false, describe, &block) ? kExitSuccess : kExitFailure;
  if (gOutput.failed) {
    reportSystemError(gOutput.path, "", gOutput.error);
    status = kExitFailure;
  }
  return status;
}

// Writes the help or version text; a failed write is an error like any other.
int writeStandardOutputText(const char* text) {
  startStandardOutput(&gOutput);
  writeToOutput(&gOutput, text, strlen(text));
  return closeOutput(&gOutput, true) ? kExitSuccess : kExitFailure;
}

// Heapsort by identity, in place: no allocation, n log n for any order.
void sortByIdentity(ProtectedInput* items, size_t count) {
  const auto before = [items](size_t a, size_t b) {
    return orderIdentities(items[a].identity, items[b].identity) < 0;
  };
  const auto siftDown = [&](size_t root, size_t end) {
    for (size_t child = 2 * root + 1; child < end; child = 2 * root + 1) {
      if (child + 1 < end && before(child, child + 1)) {
        ++child;
      }
      if (!before(root, child)) {
        return;
      }
      const ProtectedInput swapped = items[root];
      items[root] = items[child];
      items[child] = swapped;
      root = child;
    }
  };
  for (size_t root = count / 2; root > 0; --root) {
    siftDown(root - 1, count);
  }
  for (size_t end = count; end > 1; --end) {
    const ProtectedInput last = items[end - 1];
    items[end - 1] = items[0];
    items[0] = last;
    siftDown(0, end - 1);
  }
}

// Fills slots 1.. of gInputs with the inputs' identities as the run starts (standard
// input's too, when it is read: its file is an input like any other); slot 0 is for the
// input being converted.
void protectInputs(const ConvertOptions& options, bool withPaths) {
  gInputs[0] = ProtectedInput{nullptr, FileIdentity{0, 0, false}};
  for (int i = 0; i < options.inputCount; ++i) {
    const char* path = options.inputs[i];
    ProtectedInput& slot = gInputs[i + 1];
    slot = ProtectedInput{nullptr, FileIdentity{0, 0, false}};
    if (namesStandardStream(path)) {
      static_cast<void>(identityOfFile(standardInputFile(), &slot.identity));
      continue;
    }
    // One output among many inputs may afford a lookup of each path when it is opened;
    // an output per input may not (a million lookups for a thousand files): there the
    // identities are sorted, and each output is looked up among them.
    slot.path = withPaths ? path : nullptr;
    static_cast<void>(identityOfPath(path, &slot.identity));
  }
  if (!withPaths) {
    sortByIdentity(gInputs + 1, static_cast<size_t>(options.inputCount));
  }
}

}  // namespace

int runTrbconv(int argc, char** argv) {
  prepareStandardStreams();
  removeTemporaryFilesOnSignals();
  const ConvertOptions options = parseOptions(argc, argv);
  switch (options.request) {
    case Request::kHelp:
      return writeStandardOutputText(kTrbconvUsage);
    case Request::kVersion:
      return writeStandardOutputText(kTrbconvVersion);
    case Request::kUsageError: {
      const char* parts[] = {options.problem, options.subject, options.hint};
      reportLine(parts, 3);
      return kExitUsage;
    }
    case Request::kConvert:
    case Request::kInfo:
      break;
  }
  for (int i = 0; i < options.inputCount; ++i) {
    if (namesStandardStream(options.inputs[i]) && standardInputIsTerminal()) {
      const char* parts[] = {
          "standard input is a terminal: pipe a track-tail file in, or name one"};
      reportLine(parts, 1);
      return kExitUsage;
    }
  }
  if (options.directory == nullptr &&
      (options.outputPath == nullptr || namesStandardStream(options.outputPath))) {
    static_cast<void>(identityOfFile(standardOutputFile(), &gDataOutput));
  }
  if (options.request == Request::kInfo) {
    return describeEach(options);
  }
  if (options.directory == nullptr && options.format->writer.track == writeSvgTrack &&
      options.inputCount > static_cast<int>(kMaxSvgTracks)) {
    const char* parts[] = {"one picture shows at most 64 tracks: use -d DIRECTORY for more"};
    reportLine(parts, 1);
    return kExitUsage;
  }
  protectInputs(options, options.directory == nullptr);
  if (options.directory != nullptr) {
    return convertEachIntoDirectory(options);
  }
  return convertIntoOne(options);
}

}  // namespace trb2asc
