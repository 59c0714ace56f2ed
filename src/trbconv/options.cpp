#include "trbconv/options.h"

#include <getopt.h>
#include <string.h>

#include "formats/track_name.h"

namespace trb2asc {

namespace {

enum LongOnly { kInfoOption = 256, kHelpOption, kVersionOption };

constexpr struct option kLongOptions[] = {
    {"format", required_argument, nullptr, 'f'},
    {"output", required_argument, nullptr, 'o'},
    {"directory", required_argument, nullptr, 'd'},
    {"info", no_argument, nullptr, kInfoOption},
    {"help", no_argument, nullptr, kHelpOption},
    {"version", no_argument, nullptr, kVersionOption},
    {nullptr, 0, nullptr, 0},
};

// A leading '+' would stop at the first file; '-' would hand files back as options.
// The leading ':' tells a missing argument apart from an unknown option.
constexpr char kShortOptions[] = ":f:o:d:h";

constexpr char kHelpHint[] = "; see trbconv --help";

ConvertOptions usageError(ConvertOptions options, const char* problem, const char* subject,
                          const char* hint = "") {
  options.request = Request::kUsageError;
  options.problem = problem;
  options.subject = subject;
  options.hint = hint;
  return options;
}

// The option a problem is about, as typed: a short one as "-x" (it may sit inside a
// cluster such as -qx, where optind still names the cluster or the argument before it),
// a long one as its whole argument. optopt is 0 for an unknown long option and 256 or
// more for a long-only one. An option missing its argument is the last argument; there
// musl's permutation may have moved the list's terminating null pointer into its place.
const char* problemOption(int option, int argc, char** argv) {
  static char shortOption[] = "-?";
  if (optopt == 0 || optopt >= kInfoOption) {
    const char* argument = argv[(optind < argc ? optind : argc) - 1];
    return argument != nullptr ? argument : "";
  }
  if (option == ':') {
    const char* last = argv[argc - 1];
    if (last != nullptr && strncmp(last, "--", 2) == 0) {
      return last;
    }
  }
  shortOption[1] = static_cast<char>(optopt);
  return shortOption;
}

}  // namespace

ConvertOptions parseOptions(int argc, char** argv) {
  ConvertOptions options{
      Request::kConvert, formatTable().rows, nullptr, nullptr, nullptr, 0, "", "", ""};
  const char* formatName = nullptr;
  bool info = false;
  bool help = false;
  bool version = false;
  const char* problem = nullptr;
  const char* subject = "";
  // The C library reports problems itself unless told not to; these are ours, one line.
  opterr = 0;
  optind = 0;  // a fresh scan, whatever an earlier call left
  for (;;) {
    const int option = getopt_long(argc, argv, kShortOptions, kLongOptions, nullptr);
    if (option == -1) {
      break;
    }
    switch (option) {
      case 'f':
        formatName = optarg;
        break;
      case 'o':
        options.outputPath = optarg;
        break;
      case 'd':
        options.directory = optarg;
        break;
      case kInfoOption:
        info = true;
        break;
      case 'h':
      case kHelpOption:
        help = true;
        break;
      case kVersionOption:
        version = true;
        break;
      case ':':
        if (problem == nullptr) {
          // BSD's getopt_long (MinGW's) answers ':' also for an argument given to a
          // long-only option, which takes none.
          problem =
              optopt >= kInfoOption ? "option takes no argument: " : "option needs an argument: ";
          subject = problemOption(option, argc, argv);
        }
        break;
      default:
        if (problem == nullptr) {
          // A long-only option given an argument (--info=x) comes back with its own code.
          problem = optopt >= kInfoOption ? "option takes no argument: " : "unknown option: ";
          subject = problemOption(option, argc, argv);
        }
        break;
    }
  }
  const int firstInput = optind < argc ? optind : argc;
  options.inputs = argv + firstInput;
  options.inputCount = argc - firstInput;

  if (help) {
    options.request = Request::kHelp;
    return options;
  }
  if (version) {
    options.request = Request::kVersion;
    return options;
  }
  if (problem != nullptr) {
    return usageError(options, problem, subject, kHelpHint);
  }
  // An unset variable in a script gives an empty path: "" would name the current folder.
  if (options.outputPath != nullptr && options.outputPath[0] == '\0') {
    return usageError(options, "empty path given to -o", "");
  }
  if (options.directory != nullptr && options.directory[0] == '\0') {
    return usageError(options, "empty path given to -d", "");
  }
  if (formatName != nullptr) {
    options.format = formatNamed(formatName);
  }
  if (options.format == nullptr) {
    options.format = formatTable().rows;
    return usageError(options, "unknown format (asc, csv, gpx, kml, geojson, svg): ", formatName);
  }
  if (options.inputCount == 0) {
    return usageError(options, "no input file (- reads standard input); see trbconv --help", "");
  }
  if (options.inputCount > kMaxInputs) {
    return usageError(options, "more than 262,144 input files in one run", "");
  }
  if (info) {
    if (formatName != nullptr || options.outputPath != nullptr || options.directory != nullptr) {
      return usageError(options, "--info writes no output: -f, -o and -d do not go with it", "");
    }
    options.request = Request::kInfo;
  }
  if (options.outputPath != nullptr && options.directory != nullptr) {
    return usageError(options, "-o and -d cannot be used together", "");
  }
  int standardInputs = 0;
  for (int i = 0; i < options.inputCount; ++i) {
    standardInputs += namesStandardStream(options.inputs[i]) ? 1 : 0;
  }
  if (standardInputs > 1) {
    return usageError(options, "- (standard input) can be read only once", "");
  }
  if (standardInputs > 0 && options.directory != nullptr) {
    return usageError(options, "- (standard input) has no file name for an output in -d", "");
  }
  if (info) {
    return options;
  }
  if (formatName == nullptr && options.outputPath != nullptr &&
      !namesStandardStream(options.outputPath)) {
    // An unknown extension keeps the default.
    const FormatRow* fromPath = formatOfPath(options.outputPath, kNativePathStyle);
    if (fromPath != nullptr) {
      options.format = fromPath;
    }
  }
  if (options.format->oneTrackOnly && options.directory == nullptr && options.inputCount > 1) {
    return usageError(options, "asc holds one track: use -d DIRECTORY for several inputs", "");
  }
  return options;
}

bool holdsSeveralInputs(const ConvertOptions& options) {
  return options.directory == nullptr && options.inputCount > 1;
}

}  // namespace trb2asc
