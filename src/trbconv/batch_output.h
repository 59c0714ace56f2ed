// trbconv's outputs: standard output or a file written through the file layer's output
// writer, the text sink the format writers fill, and the names outputs are given.
#ifndef TRB2ASC_TRBCONV_BATCH_OUTPUT_H_
#define TRB2ASC_TRBCONV_BATCH_OUTPUT_H_

#include <stddef.h>

#include "formats/output_format.h"
#include "formats/text_view.h"
#include "io/file.h"

namespace trb2asc {

// One output being written: the sink's context (writeToOutput), which owns its file.
struct Output {
  bool toFile;       // file; else standard output
  const char* path;  // as given, for messages ("standard output" for standard output)
  bool failed;       // a write failed; later writes are dropped
  int error;         // errno of the first failure
  OutputFile file;   // toFile: the output file
};

// Makes *out standard output.
void startStandardOutput(Output* out);

// Opens the output at path ("-" or null: standard output) refusing any of `inputs`.
// Reports a refusal or a failure on standard error and returns false then.
bool openOutput(const char* path, const ProtectedInputs& inputs, Output* out);

// The format writers' sink: writes the text to the output, remembering the first failure.
// A closed pipe on standard output ends the run as it ends cat.
void writeToOutput(void* context, const char* text, size_t length);

// Puts a file output in place when keep (else gives it up, leaving what it held). Reports
// and returns false when the output is not whole.
bool closeOutput(Output* out, bool keep);

// Writes DIRECTORY/NAME.EXT for the input at path (NAME its track name, EXT the format's
// -d extension) into out (capacity bytes, terminating zero included). False when it does
// not fit.
bool directoryOutputPath(const char* directory, const char* path, const FormatRow& format,
                         char* out, size_t capacity);

// The name of a document holding several inputs: the output file's name without
// directory or extension, or "tracks" for standard output ("-" or null).
TextView severalInputsName(const char* outputPath);

}  // namespace trb2asc

#endif  // TRB2ASC_TRBCONV_BATCH_OUTPUT_H_
