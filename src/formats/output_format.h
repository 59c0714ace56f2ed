// Output formats: one table with a row per format, found from the name given with -f or
// from an output path's extension. A row says what the format implies for an output and
// carries its writer: every format, asc and svg included, is written through the same
// three functions, so adding a format is one writer file and one row.
#ifndef TRB2ASC_FORMATS_OUTPUT_FORMAT_H_
#define TRB2ASC_FORMATS_OUTPUT_FORMAT_H_

#include <stddef.h>

#include "formats/named_track.h"
#include "formats/point_bounds.h"
#include "formats/text_block.h"
#include "formats/text_view.h"
#include "formats/track_name.h"

namespace trb2asc {

// What a writer knows of the whole output before its first track.
struct OutputHead {
  bool severalInputs;  // the output holds more than one input
  // The document's name: the one input's track name, or, for several inputs, the output
  // file's name without directory or extension ("tracks" for standard output).
  TextView name;
  // Every point the output will hold, for rows with needsBounds; else null.
  const PointBounds* bounds;
};

// One signature for every format. The caller calls begin once, track once per input of
// the output (index 0 for its first; it picks the track's colour), and end once, all on
// the same block, and flushes the block afterwards. A track's points and name stay valid
// until end returns (a format may keep them until then: svg fits its picture to them all).
struct FormatWriter {
  void (*begin)(const OutputHead& head, TextBlock& block);
  void (*track)(const NamedTrack& track, size_t index, TextBlock& block);
  void (*end)(TextBlock& block);
};

struct FormatRow {
  const char* name;               // as -f takes it and help lists it: "asc", ..., "svg"
  const char* const* extensions;  // dot included, null-ended; the first is -d's
  bool oneTrackOnly;              // several inputs cannot share an output (asc)
  bool pointsOnGlobeOnly;         // the map formats: only points on the globe
  bool needsBounds;               // begin needs OutputHead::bounds
  FormatWriter writer;
};

// The table: rows[0..count), every format in the order help lists them; the first (asc)
// is the default.
struct FormatTable {
  const FormatRow* rows;
  size_t count;
};

FormatTable formatTable();

// The format named `name` (a zero-terminated string): a row's name, ASCII letters in any
// case ("gpx", "GPX", "Gpx"); null for any other text.
const FormatRow* formatNamed(const char* name);

// The format of the output path's file name extension (as extensionOf finds it), any of
// a row's extensions in any letter case; null for no extension or another one ("-" has
// none).
const FormatRow* formatOfPath(const char* path, PathStyle style);

// The extension of the outputs written with -d: the row's first (".asc", ".geojson").
inline const char* directoryExtension(const FormatRow& format) {
  return format.extensions[0];
}

}  // namespace trb2asc

#endif  // TRB2ASC_FORMATS_OUTPUT_FORMAT_H_
