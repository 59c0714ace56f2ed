/*
 * Holds the table of output formats and finds a row by format name or by an output path's
 * extension, with ASCII letters compared in any case. Each row pairs a name and its null-ended
 * extension list with its flags and its three writer functions. formatNamed and formatOfPath both
 * scan the rows in table order and return the first match.
 */
#include "formats/output_format.h"

#include <string.h>

#include "formats/asc_writer.h"
#include "formats/csv_writer.h"
#include "formats/geojson_writer.h"
#include "formats/gpx_writer.h"
#include "formats/kml_writer.h"
#include "formats/svg_writer.h"

namespace trb2asc {

namespace {

constexpr const char* kAscExtensions[] = {".asc", nullptr};
constexpr const char* kCsvExtensions[] = {".csv", nullptr};
constexpr const char* kGpxExtensions[] = {".gpx", nullptr};
constexpr const char* kKmlExtensions[] = {".kml", nullptr};
// Both extensions select geojson; the first, ".geojson", is the one directoryExtension gives for
// -d.
constexpr const char* kGeoJsonExtensions[] = {".geojson", ".json", nullptr};
constexpr const char* kSvgExtensions[] = {".svg", nullptr};

char lowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// True when text equals the zero-terminated lower-case word, ASCII letters in any case.
bool equalsIgnoringCase(TextView text, const char* word) {
  // Checking the lengths first keeps the loop within both texts. Only text is lowered, so word
  // must already be in lower case.
  if (strlen(word) != text.length) {
    return false;
  }
  for (size_t i = 0; i < text.length; ++i) {
    if (lowerAscii(text.text[i]) != word[i]) {
      return false;
    }
  }
  return true;
}

// Row order is the order help lists and the first row is the default; formatOfPath returns the
// first row with a matching extension.
constexpr FormatRow kFormatRows[] = {
    {"asc", kAscExtensions, true, false, false, {writeAscHead, writeAscTrack, writeAscTail}},
    {"csv", kCsvExtensions, false, false, false, {writeCsvHead, writeCsvTrack, writeCsvTail}},
    {"gpx", kGpxExtensions, false, true, true, {writeGpxHead, writeGpxTrack, writeGpxTail}},
    {"kml", kKmlExtensions, false, true, false, {writeKmlHead, writeKmlTrack, writeKmlTail}},
    {"geojson",
     kGeoJsonExtensions,
     false,
     true,
     false,
     {writeGeoJsonHead, writeGeoJsonTrack, writeGeoJsonTail}},
    {"svg", kSvgExtensions, false, true, false, {writeSvgHead, writeSvgTrack, writeSvgTail}},
};

}  // namespace

FormatTable formatTable() {
  return FormatTable{kFormatRows, sizeof kFormatRows / sizeof kFormatRows[0]};
}

const FormatRow* formatNamed(const char* name) {
  const TextView text{name, strlen(name)};
  for (const FormatRow& row : kFormatRows) {
    if (equalsIgnoringCase(text, row.name)) {
      return &row;
    }
  }
  return nullptr;
}

const FormatRow* formatOfPath(const char* path, PathStyle style) {
  // An extension of zero length matches no row, since every listed extension holds at least its
  // dot.
  const TextView extension = extensionOf(fileNameOf(path, style));
  for (const FormatRow& row : kFormatRows) {
    for (const char* const* known = row.extensions; *known != nullptr; ++known) {
      if (equalsIgnoringCase(extension, *known)) {
        return &row;
      }
    }
  }
  return nullptr;
}

}  // namespace trb2asc
