/*
 * Builds each message in one buffer and sends it with a single write. Each part is passed through
 * showNamePiece piece by piece, so no part can break the line.
 */
#include "trbconv/report.h"

#include <string.h>

#include "console/console_output.h"
#include "formats/shown_name.h"
#include "formats/track_name.h"

namespace trb2asc {

void reportLine(const char* const* parts, size_t count) {
  static char line[8192];
  constexpr char kProgram[] = "trbconv: ";
  size_t used = sizeof kProgram - 1;
  memcpy(line, kProgram, used);
  // Room kept for the line feed; a part that does not fit is cut at a whole piece.
  const size_t limit = sizeof line - 1 - kMaxShownPiece;
  for (size_t i = 0; i < count && used <= limit; ++i) {
    const size_t length = strlen(parts[i]);
    size_t at = 0;
    while (at < length && used <= limit) {
      size_t taken = 0;
      used += showNamePiece(parts[i] + at, length - at, line + used, &taken);
      at += taken;
    }
  }
  line[used++] = '\n';
  writeStandardError(line, used);
}

const char* shownPath(const char* path) {
  return namesStandardStream(path) ? "standard input" : path;
}

void reportProblem(const char* path, const char* what) {
  const char* parts[] = {shownPath(path), ": ", what};
  reportLine(parts, 3);
}

void reportSystemError(const char* path, const char* what, int error) {
  // With what "", the system text follows "PATH: " directly.
  const char* parts[] = {shownPath(path), ": ", what, strerror(error)};
  reportLine(parts, 4);
}

}  // namespace trb2asc
