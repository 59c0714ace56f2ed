// The command line of the tools that write one track-tail file (make_sample_track,
// make_edge_track): the path of that file and nothing else. A tool run without it, or
// asked for help, says how to run it instead of writing a file somewhere.
#ifndef TRB2ASC_TOOLS_OUTPUT_PATH_ARGUMENT_H_
#define TRB2ASC_TOOLS_OUTPUT_PATH_ARGUMENT_H_

#include <cstdio>
#include <cstring>

// Returns the path named by the one argument. Otherwise returns nullptr after printing
// usage: to standard output with *status 0 for --help or -h, to standard error with
// *status 2 for no argument, more than one, or another argument starting with '-'
// (a file of such a name is reached as ./-name).
inline const char* outputPathArgument(int argc, char** argv, const char* usage, int* status) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    static_cast<void>(std::fputs(usage, stdout));
    *status = 0;
    return nullptr;
  }
  if (argc != 2 || argv[1][0] == '-' || argv[1][0] == '\0') {
    static_cast<void>(std::fputs(usage, stderr));
    *status = 2;
    return nullptr;
  }
  return argv[1];
}

#endif  // TRB2ASC_TOOLS_OUTPUT_PATH_ARGUMENT_H_
