// trbconv's messages: every error and warning is one line on standard error,
// "trbconv: PATH: what happened", written with one write so that lines from runs
// sharing a log never mix.
#ifndef TRB2ASC_TRBCONV_REPORT_H_
#define TRB2ASC_TRBCONV_REPORT_H_

#include <stddef.h>

namespace trb2asc {

// Writes "trbconv: " and the zero-terminated parts[0..count), each shown as shown_name.h
// shows names (so the message stays one line with no control byte, whatever a path
// holds), then a line feed. A line longer than 8 KiB is cut short (a path of that length
// is no path to show whole).
void reportLine(const char* const* parts, size_t count);

// "trbconv: PATH: what". PATH "-" is shown as "standard input".
void reportProblem(const char* path, const char* what);

// "trbconv: PATH: what<the system's text for error>", e.g. what "" and ENOENT give
// "trbconv: a.trb: No such file or directory".
void reportSystemError(const char* path, const char* what, int error);

// The path as messages show it: "standard input" for "-", else the path as given.
const char* shownPath(const char* path);

}  // namespace trb2asc

#endif  // TRB2ASC_TRBCONV_REPORT_H_
