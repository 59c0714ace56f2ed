// trbconv's run: every input converted in the order given, into one output, one output
// per input (-d), or a summary line each (--info), with the exit status Unix tools give.
#ifndef TRB2ASC_TRBCONV_BATCH_H_
#define TRB2ASC_TRBCONV_BATCH_H_

namespace trb2asc {

inline constexpr int kExitSuccess = 0;  // every input converted
inline constexpr int kExitFailure = 1;  // an input or an output failed; the rest went on
inline constexpr int kExitUsage = 2;    // the command line was refused; nothing was touched

// Runs trbconv with argv as its command line (argv[0] unused; the arguments may be
// reordered) and returns the exit status. Converted data (or the help, version or info
// text) goes to standard output or the output files; every error and warning is one line
// on standard error. Never waits for a key and never opens the terminal. When the reader
// of standard output goes away, the process ends as cat's does, removing any temporary
// file first.
int runTrbconv(int argc, char** argv);

}  // namespace trb2asc

#endif  // TRB2ASC_TRBCONV_BATCH_H_
