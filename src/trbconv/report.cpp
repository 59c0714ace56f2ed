#include "trbconv/report.h"

#include <string.h>

#include "console/console_output.h"
#include "formats/track_name.h"

namespace trb2asc {

void reportLine(const char* const* parts, size_t count) {
  static char line[8192];
  constexpr char kProgram[] = "trbconv: ";
  size_t used = sizeof kProgram - 1;
  memcpy(line, kProgram, used);
  for (size_t i = 0; i < count; ++i) {
    const size_t length = strlen(parts[i]);
    const size_t room = sizeof line - 1 - used;
    const size_t taken = length < room ? length : room;
    memcpy(line + used, parts[i], taken);
    used += taken;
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
  const char* parts[] = {shownPath(path), ": ", what, strerror(error)};
  reportLine(parts, 4);
}

}  // namespace trb2asc
