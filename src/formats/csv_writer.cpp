#include "formats/csv_writer.h"

#include <string.h>

#include "formats/name_escape.h"
#include "track/decimal_format.h"
#include "track/fixed6_format.h"

namespace trb2asc {

namespace {

// Whether the output being written has the track column: set by its head.
bool gTrackColumn = false;

}  // namespace

void writeCsvHead(const OutputHead& head, TextBlock& block) {
  gTrackColumn = head.severalInputs;
  if (gTrackColumn) {
    appendLiteral(block, "track,");
  }
  appendLiteral(block, "record,longitude,latitude\r\n");
}

void writeCsvTrack(const NamedTrack& track, size_t, TextBlock& block) {
  for (size_t i = 0; i < track.count; ++i) {
    const TrackPoint& point = track.points[i];
    if (gTrackColumn) {
      appendCsvField(block, track.name);
      appendLiteral(block, ",");
    }
    char* const start = textRoom(block, kMaxDecimalLength + 2 * kMaxFixed6Length + 4);
    char* next = start + formatDecimal(static_cast<unsigned>(point.record), start);
    *next++ = ',';
    next += formatFixed6(point.longitude, next);
    *next++ = ',';
    next += formatFixed6(point.latitude, next);
    memcpy(next, "\r\n", 2);
    textDone(block, next + 2);
  }
}

void writeCsvTail(TextBlock&) {}

}  // namespace trb2asc
