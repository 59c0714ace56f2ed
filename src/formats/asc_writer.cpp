#include "formats/asc_writer.h"

#include "track/fixed6_format.h"

namespace trb2asc {

namespace {

// writeCoordinatePair's room, as its contract gives it (it may write past its text).
constexpr size_t kCoordinatePairRoom = 2 * kMaxFixed6Length + 3;

size_t formatCoordinatePair(const TrackPoint* point, char* out) {
  return static_cast<size_t>(writeCoordinatePair(point->longitude, point->latitude, out) - out);
}

}  // namespace

void writeAscHead(const OutputHead&, TextBlock&) {}

void writeAscTrack(const NamedTrack& track, size_t, TextBlock& block) {
  for (size_t i = 0; i < track.count; ++i) {
    const TrackPoint& point = track.points[i];
    appendFormatted<kCoordinatePairRoom>(block, formatCoordinatePair, &point);
    appendLiteral(block, " , \"");
    appendDecimal(block, static_cast<unsigned>(point.record));
    appendLiteral(block, "\"\r\n");
  }
}

void writeAscTail(TextBlock&) {}

}  // namespace trb2asc
