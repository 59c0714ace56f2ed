/*
 * Gives the format writers one output to write into, which is either standard output or a file
 * from the file layer's output writer, and builds the names outputs get. An output goes through
 * openOutput, then any number of writeToOutput calls, then closeOutput. A replacement file's
 * temporary path is registered for removal on a signal between opening and closing. Write failures
 * are only recorded while writing and are reported once, at close.
 */
#include "trbconv/batch_output.h"

#include <errno.h>
#include <string.h>

#include "formats/track_name.h"
#include "trbconv/report.h"
#include "trbconv/standard_streams.h"

namespace trb2asc {

namespace {

// Standard output in messages: its "-" would read as standard input.
constexpr char kStandardOutputName[] = "standard output";

}  // namespace

void startStandardOutput(Output* out) {
  out->toFile = false;
  out->path = kStandardOutputName;
  out->failed = false;
  out->error = 0;
}

bool openOutput(const char* path, const ProtectedInputs& inputs, Output* out) {
  // Every field is set before any return, so even a refused path leaves a well-defined
  // standard-output state.
  startStandardOutput(out);
  if (path == nullptr || namesStandardStream(path)) {
    return true;
  }
  out->toFile = true;
  out->path = path;
  switch (openOutputFile(path, inputs, &out->file)) {
    case OutputOpen::kOpened:
      // Only a replacement has a temporary file that a signal should remove.
      if (out->file.kind == OutputKind::kReplacement) {
        removeOnTermination(out->file.temporary);
      }
      return true;
    case OutputOpen::kIsProtected:
      reportProblem(path, "is an input of this run, not overwritten");
      return false;
    case OutputOpen::kFailed:
      reportSystemError(path, "", out->file.error);
      return false;
  }
  return false;
}

void writeToOutput(void* context, const char* text, size_t length) {
  Output* out = static_cast<Output*>(context);
  // Once a write has failed, later writes are dropped, so error keeps the first failure's errno.
  if (out->failed) {
    return;
  }
  if (out->toFile) {
    if (!writeOutputFile(&out->file, text, length)) {
      out->failed = true;
      out->error = out->file.error;
    }
    return;
  }
  if (!writeFile(standardOutputFile(), text, length)) {
    // A reader that went away ends the process here; endByClosedPipe does not return.
    if (lastWriteHitClosedPipe(errno)) {
      endByClosedPipe();
    }
    out->failed = true;
    out->error = errno;
  }
}

bool closeOutput(Output* out, bool keep) {
  if (out->toFile) {
    // Output that was not kept, or is incomplete, is given up rather than put in place.
    if (!keep || out->failed) {
      abandonOutputFile(&out->file);
    } else if (!commitOutputFile(&out->file)) {
      out->failed = true;
      out->error = out->file.error;
    }
  }
  // Only now: a signal before the rename still finds the temporary file to remove, one
  // after it finds nothing left under that name.
  removeOnTermination(nullptr);
  if (out->failed) {
    reportSystemError(out->path, "", out->error);
    return false;
  }
  return true;
}

bool directoryOutputPath(const char* directory, const char* path, const FormatRow& format,
                         char* out, size_t capacity) {
  const TextView name = trackNameOf(path, kNativePathStyle);
  const char* extension = directoryExtension(format);
  const size_t directoryLength = strlen(directory);
  const size_t extensionLength = strlen(extension);
  const bool separator = directoryLength > 0 && directory[directoryLength - 1] != '/';
  const size_t length = directoryLength + (separator ? 1 : 0) + name.length + extensionLength;
  // Example: directory "out" (3), a separator (1), a 4-byte name and a 4-byte extension need 12
  // bytes plus the zero, so capacity must be at least 13.
  if (length >= capacity) {
    return false;
  }
  char* next = out;
  memcpy(next, directory, directoryLength);
  next += directoryLength;
  if (separator) {
    *next++ = '/';
  }
  memcpy(next, name.text, name.length);
  next += name.length;
  // The + 1 copies the extension's terminating zero.
  memcpy(next, extension, extensionLength + 1);
  return true;
}

TextView severalInputsName(const char* outputPath) {
  if (outputPath == nullptr || namesStandardStream(outputPath)) {
    return TextView{"tracks", 6};
  }
  return trackNameOf(outputPath, kNativePathStyle);
}

}  // namespace trb2asc
