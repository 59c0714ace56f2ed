/*
 * Derives names from a path by index scans over it, without copying: fileNameOf drops trailing
 * separators and takes the last component, extensionOf finds the last dot within that name, and
 * trackNameOf removes the extension from the file name, or gives the static "stdin" for "-". Every
 * view returned for a file points into the caller's path.
 */
#include "formats/track_name.h"

#include <string.h>

namespace trb2asc {

namespace {

bool isSeparator(char c, PathStyle style) {
  return c == '/' || (style == PathStyle::kWindows && c == '\\');
}

bool isAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

bool namesStandardStream(const char* path) {
  return path != nullptr && strcmp(path, "-") == 0;
}

TextView fileNameOf(const char* path, PathStyle style) {
  size_t start = 0;
  size_t end = strlen(path);
  if (style == PathStyle::kWindows && end >= 2 && isAsciiLetter(path[0]) && path[1] == ':') {
    start = 2;  // "C:trip.trb" is trip.trb in drive C's current directory
  }
  while (end > start && isSeparator(path[end - 1], style)) {
    --end;
  }
  size_t begin = end;
  while (begin > start && !isSeparator(path[begin - 1], style)) {
    --begin;
  }
  return TextView{path + begin, end - begin};
}

TextView extensionOf(TextView fileName) {
  size_t dot = fileName.length;
  while (dot > 0 && fileName.text[dot - 1] != '.') {
    --dot;
  }
  // dot is one past the last '.', or 0 when there is none.
  if (dot <= 1 || dot == fileName.length) {
    return TextView{fileName.text + fileName.length, 0};
  }
  return TextView{fileName.text + dot - 1, fileName.length - (dot - 1)};
}

TextView trackNameOf(const char* path, PathStyle style) {
  if (namesStandardStream(path)) {
    return TextView{"stdin", 5};
  }
  const TextView fileName = fileNameOf(path, style);
  return TextView{fileName.text, fileName.length - extensionOf(fileName).length};
}

}  // namespace trb2asc
