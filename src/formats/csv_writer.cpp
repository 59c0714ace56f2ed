#include "formats/csv_writer.h"

#include <string.h>

#include "track/decimal_format.h"
#include "track/fixed6_format.h"
#include "formats/name_escape.h"

namespace trb2asc {

void writeCsvHead(bool trackColumn, TextBlock& block) {
  if (trackColumn) {
    appendLiteral(block, "track,");
  }
  appendLiteral(block, "record,longitude,latitude\r\n");
}

void writeCsvTrack(const NamedTrack& track, bool trackColumn, TextBlock& block) {
  for (size_t i = 0; i < track.count; ++i) {
    const TrackPoint& point = track.points[i];
    if (trackColumn) {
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

}  // namespace trb2asc
