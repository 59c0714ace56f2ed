// trbconv's command line: the options and input files of one run, as getopt_long reads
// them, and the usage problems that stop a run before anything is read or written.
#ifndef TRB2ASC_TRBCONV_OPTIONS_H_
#define TRB2ASC_TRBCONV_OPTIONS_H_

#include "formats/output_format.h"

namespace trb2asc {

enum class Request { kConvert, kInfo, kHelp, kVersion, kUsageError };

// Built once by parseOptions and read-only afterwards. Paths point into argv.
struct ConvertOptions {
  Request request;
  const FormatRow* format;  // from -f, else OUTPUT's extension, else asc (never null)
  const char* outputPath;   // -o; null (or "-"): standard output
  const char* directory;    // -d; null unless given
  char** inputs;            // the FILE arguments in the order given ("-": standard input)
  int inputCount;
  // For kUsageError: the line's text after "trbconv: ", in three parts (any may be ""):
  // what is wrong, the argument it is about as typed, and a hint where to look.
  const char* problem;
  const char* subject;
  const char* hint;
};

// Most inputs one run takes; each needs a slot for its identity.
inline constexpr int kMaxInputs = 1 << 18;

// Reads the command line with getopt_long (which may reorder argv so that the files come
// last). Short and long forms, attached or separate arguments, "--" ending the options and
// options after the files are taken as getopt_long takes them. --help and --version win
// over everything else; then every usage problem gives kUsageError with a one-line text:
// an unknown option or format, a missing option argument, an argument given to an option
// that takes none, an empty path given to -o or -d, no FILE, -o with -d, --info with -o,
// -d or -f, "-" given twice or with -d, several inputs into one asc output, more inputs
// than kMaxInputs. A format name is taken in any letter case. Prints nothing.
ConvertOptions parseOptions(int argc, char** argv);

// Whether the output holds several inputs (so that csv gets its track column).
bool holdsSeveralInputs(const ConvertOptions& options);

}  // namespace trb2asc

#endif  // TRB2ASC_TRBCONV_OPTIONS_H_
