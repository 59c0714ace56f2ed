#include "trbconv/batch.h"

#include <errno.h>
#include <string.h>

#include "console/console_output.h"
#include "formats/csv_writer.h"
#include "track/decimal_format.h"
#include "formats/geojson_writer.h"
#include "formats/globe_filter.h"
#include "formats/gpx_writer.h"
#include "formats/kml_writer.h"
#include "formats/output_format.h"
#include "track/record_walk.h"
#include "formats/svg_writer.h"
#include "formats/text_block.h"
#include "io/file.h"
#include "track/track_loader.h"
#include "formats/track_name.h"
#include "formats/named_track.h"
#include "track/track_store.h"
#include "formats/track_summary.h"
#include "trbconv/options.h"
#include "trbconv/report.h"
#include "trbconv/standard_streams.h"
#include "trbconv/usage_text.h"

namespace trb2asc {

namespace {

// ---- the run's static stores: none grows with the number of inputs it converts -------

TrackStore gStore;
char gAscText[kAscTextCapacity];
TrackPoint gPoints[kMaxWalkRecords];
// The tracks of one picture, held until all are read: the picture is fitted to them all.
TrackPoint gPicturePoints[kMaxSvgTracks][kMaxWalkRecords];
NamedTrack gPictureTracks[kMaxSvgTracks];
// Slot 0: the input being converted (its path and the file it was read from); then every
// input by the identity it had when the run started, so that no output replaces an input
// this run has yet to read.
ProtectedInput gInputs[kMaxInputs + 1];
// The files this run wrote with -d, so that a second input of the same name is refused.
FileIdentity gWritten[kMaxInputs];
size_t gWrittenCount = 0;
OutputFile gOutputFile;
char gOutputPath[kOutputPathCapacity];
char gBlock[65536];

// ---- where the text goes ----------------------------------------------------------------

// Standard output in messages: its "-" would read as standard input.
constexpr char kStandardOutputName[] = "standard output";

struct Output {
  bool toFile;       // gOutputFile; else standard output
  const char* path;  // as given, for messages (kStandardOutputName for standard output)
  bool failed;
  int error;
};

void writeToOutput(void* context, const char* text, size_t length) {
  Output* out = static_cast<Output*>(context);
  if (out->failed) {
    return;
  }
  if (out->toFile) {
    if (!writeOutputFile(&gOutputFile, text, length)) {
      out->failed = true;
      out->error = gOutputFile.error;
    }
    return;
  }
  if (!writeFile(standardOutputFile(), text, length)) {
    if (lastWriteHitClosedPipe(errno)) {
      endByClosedPipe();
    }
    out->failed = true;
    out->error = errno;
  }
}

// Opens the output at path ("-" or null: standard output), refusing any input's file.
// Reports a refusal; returns false then.
bool openOutput(const char* path, size_t protectedCount, Output* out) {
  *out = Output{false, kStandardOutputName, false, 0};
  if (path == nullptr || strcmp(path, "-") == 0) {
    return true;
  }
  out->toFile = true;
  out->path = path;
  switch (openOutputFile(path, ProtectedInputs{gInputs, protectedCount}, &gOutputFile)) {
    case OutputOpen::kOpened:
      return true;
    case OutputOpen::kIsProtected:
      reportProblem(path, "is an input of this run, not overwritten");
      return false;
    case OutputOpen::kFailed:
      reportSystemError(path, "", gOutputFile.error);
      return false;
  }
  return false;
}

// Puts a file output in place (or gives it up when nothing was converted into it).
// Returns false, reported, when the output is not whole.
bool closeOutput(Output* out, bool keep) {
  if (out->toFile) {
    if (!keep || out->failed) {
      abandonOutputFile(&gOutputFile);
    } else if (!commitOutputFile(&gOutputFile)) {
      out->failed = true;
      out->error = gOutputFile.error;
    }
  }
  if (out->failed) {
    reportSystemError(out->path, "", out->error);
    return false;
  }
  return true;
}

// ---- inputs -----------------------------------------------------------------------------

bool isStandardInput(const char* path) {
  return strcmp(path, "-") == 0;
}

// Loads one input into the store and reports what went wrong or deserves a warning.
bool loadInput(const char* path, LoadResult* load) {
  *load = isStandardInput(path) ? loadTrackTailFrom(standardInputFile(), gStore)
                                : loadTrackTail(path, gStore);
  switch (load->status) {
    case LoadStatus::kLoaded:
      break;
    case LoadStatus::kNotOpened:
      reportSystemError(path, "", load->error);
      return false;
    case LoadStatus::kNotRegular:
      reportProblem(path, "not a regular file");
      return false;
    case LoadStatus::kInUse:
      reportProblem(path, "in use by another program that writes it");
      return false;
    case LoadStatus::kReadFailed:
      reportSystemError(path, "could not be read: ", load->error);
      return false;
  }
  if (load->overflow) {
    reportProblem(path, "only the first 65,535 bytes after the point count are read");
  }
  if (walkedRecordCount(gStore, load->pointCount) == 0) {
    reportProblem(path, "no records");
  }
  return true;
}

// The loaded input's kept points, only those on the globe for the map formats (with a
// warning for those left out). Returns the number in points.
size_t pointsOf(const char* path, const LoadResult& load, OutputFormat format, TrackPoint* points) {
  int lastRecord = 0;
  const size_t kept = collectTrackPoints(gStore, load.pointCount, points, &lastRecord);
  if (!holdsPointsOnGlobeOnly(format)) {
    return kept;
  }
  const size_t onGlobe = keepPointsOnGlobe(points, kept, points);
  if (onGlobe < kept) {
    char number[kMaxDecimalLength + 1];
    number[formatDecimal(static_cast<unsigned>(kept - onGlobe), number)] = '\0';
    const char* parts[] = {
        shownPath(path), ": ", number,
        kept - onGlobe == 1 ? " point off the globe left out" : " points off the globe left out"};
    reportLine(parts, 4);
  }
  return onGlobe;
}

// ---- formats ----------------------------------------------------------------------------

// The pieces of a format that streams its tracks: what comes before the first, each
// track, and what comes after the last. asc is one piece of text; svg is drawn whole.
struct StreamedFormat {
  void (*head)(bool severalInputs, TextBlock& block);
  void (*track)(const NamedTrack& track, bool severalInputs, bool first, TextBlock& block);
  void (*tail)(TextBlock& block);
};

void nothingBefore(bool, TextBlock&) {}
void nothingAfter(TextBlock&) {}

StreamedFormat streamedFormat(OutputFormat format) {
  switch (format) {
    case OutputFormat::kCsv:
      return {writeCsvHead,
              [](const NamedTrack& t, bool several, bool, TextBlock& b) {
                writeCsvTrack(t, several, b);
              },
              nothingAfter};
    case OutputFormat::kGpx:
      return {[](bool, TextBlock& b) { writeGpxHead(b); },
              [](const NamedTrack& t, bool, bool, TextBlock& b) { writeGpxTrack(t, b); },
              writeGpxTail};
    case OutputFormat::kKml:
      return {[](bool, TextBlock& b) { writeKmlHead(b); },
              [](const NamedTrack& t, bool, bool, TextBlock& b) { writeKmlTrack(t, b); },
              writeKmlTail};
    case OutputFormat::kGeoJson:
      return {[](bool, TextBlock& b) { writeGeoJsonHead(b); },
              [](const NamedTrack& t, bool, bool first, TextBlock& b) {
                writeGeoJsonTrack(t, first, b);
              },
              writeGeoJsonTail};
    case OutputFormat::kAsc:
    case OutputFormat::kSvg:
      break;
  }
  return {nothingBefore, nullptr, nothingAfter};
}

// Writes the loaded input as one track of the output.
void writeTrack(OutputFormat format, const char* path, const LoadResult& load, bool severalInputs,
                bool first, TextBlock& block) {
  if (format == OutputFormat::kAsc) {
    // The very text trb2asc writes for the same store.
    const AscText text = writeAscText(gStore, load.pointCount, gAscText);
    appendText(block, gAscText, text.length);
    return;
  }
  const NamedTrack track{trackNameOf(path, kNativePathStyle), gPoints,
                         pointsOf(path, load, format, gPoints)};
  const StreamedFormat pieces = streamedFormat(format);
  pieces.track(track, severalInputs, first, block);
}

// ---- the three ways of running ----------------------------------------------------------

// Every input into one output (a file or standard output), one track each.
int convertIntoOne(const ConvertOptions& options) {
  const size_t inputs = static_cast<size_t>(options.inputCount);
  int status = kExitSuccess;
  Output out;
  if (!openOutput(options.outputPath, inputs + 1, &out)) {
    return kExitFailure;
  }
  TextBlock block = makeTextBlock(gBlock, sizeof gBlock, writeToOutput, &out);
  const bool several = holdsSeveralInputs(options);
  const StreamedFormat pieces = streamedFormat(options.format);
  size_t converted = 0;
  for (size_t i = 0; i < inputs; ++i) {
    const char* path = options.inputs[i];
    LoadResult load;
    if (!loadInput(path, &load)) {
      status = kExitFailure;
      continue;
    }
    if (converted == 0) {
      pieces.head(several, block);
    }
    writeTrack(options.format, path, load, several, converted == 0, block);
    ++converted;
  }
  if (converted > 0) {
    pieces.tail(block);
    flushText(block);
  }
  // An output none of whose inputs could be read keeps what it held.
  if (!closeOutput(&out, converted > 0)) {
    status = kExitFailure;
  }
  return status;
}

// Every input into one picture: all are read first, as the picture is fitted to them all.
int drawIntoOne(const ConvertOptions& options) {
  int status = kExitSuccess;
  size_t tracks = 0;
  for (int i = 0; i < options.inputCount; ++i) {
    const char* path = options.inputs[i];
    LoadResult load;
    if (!loadInput(path, &load)) {
      status = kExitFailure;
      continue;
    }
    TrackPoint* points = gPicturePoints[tracks];
    gPictureTracks[tracks] = NamedTrack{trackNameOf(path, kNativePathStyle), points,
                                        pointsOf(path, load, OutputFormat::kSvg, points)};
    ++tracks;
  }
  if (tracks == 0) {
    return status;
  }
  Output out;
  if (!openOutput(options.outputPath, static_cast<size_t>(options.inputCount) + 1, &out)) {
    return kExitFailure;
  }
  TextBlock block = makeTextBlock(gBlock, sizeof gBlock, writeToOutput, &out);
  writeSvg(gPictureTracks, tracks, block);
  flushText(block);
  if (!closeOutput(&out, true)) {
    status = kExitFailure;
  }
  return status;
}

// DIRECTORY/NAME.EXT for the input at path, in gOutputPath. False when it does not fit.
bool directoryOutputPath(const char* directory, const char* path, OutputFormat format) {
  const TextView name = trackNameOf(path, kNativePathStyle);
  const char* extension = outputFormatExtension(format);
  const size_t directoryLength = strlen(directory);
  const bool separator = directoryLength > 0 && directory[directoryLength - 1] != '/';
  const size_t length = directoryLength + (separator ? 1 : 0) + name.length + strlen(extension);
  if (length >= sizeof gOutputPath) {
    return false;
  }
  char* next = gOutputPath;
  memcpy(next, directory, directoryLength);
  next += directoryLength;
  if (separator) {
    *next++ = '/';
  }
  memcpy(next, name.text, name.length);
  next += name.length;
  memcpy(next, extension, strlen(extension) + 1);
  return true;
}

bool writtenByThisRun(const char* path) {
  FileIdentity existing;
  if (!identityOfPath(path, &existing)) {
    return false;
  }
  for (size_t i = 0; i < gWrittenCount; ++i) {
    if (sameFile(gWritten[i], existing)) {
      return true;
    }
  }
  return false;
}

// One output per input, in the directory, named after the input.
int convertEachIntoDirectory(const ConvertOptions& options) {
  int status = kExitSuccess;
  for (int i = 0; i < options.inputCount; ++i) {
    const char* path = options.inputs[i];
    LoadResult load;
    if (!loadInput(path, &load)) {
      status = kExitFailure;
      continue;
    }
    if (!directoryOutputPath(options.directory, path, options.format)) {
      reportSystemError(path, "no output name in the directory: ", ENAMETOOLONG);
      status = kExitFailure;
      continue;
    }
    if (writtenByThisRun(gOutputPath)) {
      reportProblem(gOutputPath, "written for an earlier input of this run, not overwritten");
      status = kExitFailure;
      continue;
    }
    // This input by its path and the file it was read from, and every other by identity.
    gInputs[0] = ProtectedInput{path, load.source};
    Output out;
    if (!openOutput(gOutputPath, static_cast<size_t>(options.inputCount) + 1, &out)) {
      status = kExitFailure;
      continue;
    }
    TextBlock block = makeTextBlock(gBlock, sizeof gBlock, writeToOutput, &out);
    if (options.format == OutputFormat::kSvg) {
      gPictureTracks[0] = NamedTrack{trackNameOf(path, kNativePathStyle), gPoints,
                                     pointsOf(path, load, OutputFormat::kSvg, gPoints)};
      writeSvg(gPictureTracks, 1, block);
    } else {
      const StreamedFormat pieces = streamedFormat(options.format);
      pieces.head(false, block);
      writeTrack(options.format, path, load, false, true, block);
      pieces.tail(block);
    }
    flushText(block);
    if (!closeOutput(&out, true)) {
      status = kExitFailure;
      continue;
    }
    if (gWrittenCount < kMaxInputs && identityOfPath(gOutputPath, &gWritten[gWrittenCount])) {
      ++gWrittenCount;
    }
  }
  return status;
}

// A summary line per input on standard output.
int describeEach(const ConvertOptions& options) {
  int status = kExitSuccess;
  Output out{false, kStandardOutputName, false, 0};
  TextBlock block = makeTextBlock(gBlock, sizeof gBlock, writeToOutput, &out);
  writeSummaryHead(block);
  for (int i = 0; i < options.inputCount; ++i) {
    const char* path = options.inputs[i];
    LoadResult load;
    if (!loadInput(path, &load)) {
      status = kExitFailure;
      continue;
    }
    int lastRecord = 0;
    const size_t kept = collectTrackPoints(gStore, load.pointCount, gPoints, &lastRecord);
    writeSummaryLine(path, summarizeTrack(gPoints, kept, lastRecord, load.overflow), block);
    // Each line reaches the reader before the next input is read.
    flushText(block);
  }
  if (out.failed) {
    reportSystemError(out.path, "", out.error);
    status = kExitFailure;
  }
  return status;
}

void writeStandardOutputText(const char* text) {
  Output out{false, kStandardOutputName, false, 0};
  writeToOutput(&out, text, strlen(text));
}

// Fills slots 1.. of gInputs with the inputs' identities as the run starts; slot 0 is for
// the input being converted.
void protectInputs(const ConvertOptions& options, bool withPaths) {
  gInputs[0] = ProtectedInput{nullptr, FileIdentity{0, 0, false}};
  for (int i = 0; i < options.inputCount; ++i) {
    const char* path = options.inputs[i];
    ProtectedInput& slot = gInputs[i + 1];
    slot = ProtectedInput{nullptr, FileIdentity{0, 0, false}};
    if (isStandardInput(path)) {
      continue;
    }
    // One output among many inputs may afford a lookup of each path when it is opened;
    // an output per input may not (a million lookups for a thousand files).
    slot.path = withPaths ? path : nullptr;
    static_cast<void>(identityOfPath(path, &slot.identity));
  }
}

}  // namespace

int runTrbconv(int argc, char** argv) {
  prepareStandardStreams();
  removeTemporaryFilesOnSignals();
  const ConvertOptions options = parseOptions(argc, argv);
  switch (options.request) {
    case Request::kHelp:
      writeStandardOutputText(kTrbconvUsage);
      return kExitSuccess;
    case Request::kVersion:
      writeStandardOutputText(kTrbconvVersion);
      return kExitSuccess;
    case Request::kUsageError: {
      const char* parts[] = {options.problem, options.subject};
      reportLine(parts, 2);
      return kExitUsage;
    }
    case Request::kConvert:
    case Request::kInfo:
      break;
  }
  for (int i = 0; i < options.inputCount; ++i) {
    if (isStandardInput(options.inputs[i]) && standardInputIsTerminal()) {
      const char* parts[] = {
          "standard input is a terminal: pipe a track-tail file in, or name one"};
      reportLine(parts, 1);
      return kExitUsage;
    }
  }
  if (options.request == Request::kInfo) {
    return describeEach(options);
  }
  if (options.format == OutputFormat::kSvg && options.directory == nullptr &&
      options.inputCount > static_cast<int>(kMaxSvgTracks)) {
    const char* parts[] = {"one picture shows at most 64 tracks: use -d DIRECTORY for more"};
    reportLine(parts, 1);
    return kExitUsage;
  }
  protectInputs(options, options.directory == nullptr);
  if (options.directory != nullptr) {
    return convertEachIntoDirectory(options);
  }
  if (options.format == OutputFormat::kSvg) {
    return drawIntoOne(options);
  }
  return convertIntoOne(options);
}

}  // namespace trb2asc
