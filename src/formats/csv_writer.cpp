/*
 * Writes the CSV text. The head decides, once per output, whether rows start with a track column
 * and keeps that choice in file-level state. Each writeCsvTrack call then reads that state, so the
 * head must be written before any track of the same output.
 */
#include "formats/csv_writer.h"

#include "formats/name_escape.h"

namespace trb2asc {

namespace {

// Whether the output being written has the track column: set by its head.
bool gTrackColumn = false;

}  // namespace

void writeCsvHead(const OutputHead& head, TextBlock& block) {
  // Every later writeCsvTrack call reads this value. Without the head being written first, the
  // rows would follow the previous output's choice.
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
    appendDecimal(block, static_cast<unsigned>(point.record));
    appendChar(block, ',');
    appendFixed6(block, point.longitude);
    appendChar(block, ',');
    appendFixed6(block, point.latitude);
    appendLiteral(block, "\r\n");
  }
}

void writeCsvTail(TextBlock&) {}

}  // namespace trb2asc
