#include "formats/csv_writer.h"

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
    appendDecimal(block, static_cast<unsigned>(point.record));
    appendChar(block, ',');
    appendFixed6(block, point.longitude);
    appendChar(block, ',');
    appendFixed6(block, point.latitude);
    appendLiteral(block, "\r\n");
  }
}

}  // namespace trb2asc
