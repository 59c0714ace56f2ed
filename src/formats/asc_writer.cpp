#include "formats/asc_writer.h"

#include "track/decimal_format.h"
#include "track/fixed6_format.h"

namespace trb2asc {

namespace {

constexpr char kBeforeRecord[] = " , \"";
constexpr char kLineEnd[] = "\"\r\n";
// writeCoordinatePair's room (it may write past its text), the record and the line end.
constexpr size_t kLineRoom = 2 * kMaxFixed6Length + 3 + (sizeof kBeforeRecord - 1) +
                             kMaxDecimalLength + (sizeof kLineEnd - 1);
static_assert(kLineRoom <= kMaxTextPiece, "a line fits one piece of the block");

}  // namespace

void writeAscHead(const OutputHead&, TextBlock&) {}

void writeAscTrack(const NamedTrack& track, size_t, TextBlock& block) {
  for (size_t i = 0; i < track.count; ++i) {
    const TrackPoint& point = track.points[i];
    char* next = writeCoordinatePair(point.longitude, point.latitude, textRoom(block, kLineRoom));
    next = putText(kBeforeRecord, next);
    next += formatDecimal(static_cast<unsigned>(point.record), next);
    textDone(block, putText(kLineEnd, next));
  }
}

void writeAscTail(TextBlock&) {}

}  // namespace trb2asc
