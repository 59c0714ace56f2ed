#include "formats/asc_writer.h"

#include <string.h>

#include "track/decimal_format.h"
#include "track/fixed6_format.h"

namespace trb2asc {

namespace {

constexpr char kNumberOpen[] = " , \"";
constexpr char kLineEnd[] = "\"\r\n";

// A whole line's room, from the bounds of the pieces that make it: writeCoordinatePair's
// (which may write past its text), the number's and the two fixed parts.
constexpr size_t kCoordinatePairRoom = 2 * kMaxFixed6Length + 3;
constexpr size_t kAscLineRoom =
    kCoordinatePairRoom + (sizeof kNumberOpen - 1) + kMaxDecimalLength + (sizeof kLineEnd - 1);

// One line, CR LF included, in one piece: a line costs one check of the block's room.
size_t formatAscLine(const TrackPoint* point, char* out) {
  char* next = writeCoordinatePair(point->longitude, point->latitude, out);
  memcpy(next, kNumberOpen, sizeof kNumberOpen - 1);
  next += sizeof kNumberOpen - 1;
  next += formatDecimal(static_cast<unsigned>(point->record), next);
  memcpy(next, kLineEnd, sizeof kLineEnd - 1);
  return static_cast<size_t>(next + (sizeof kLineEnd - 1) - out);
}

}  // namespace

void writeAscHead(const OutputHead&, TextBlock&) {}

void writeAscTrack(const NamedTrack& track, size_t, TextBlock& block) {
  for (size_t i = 0; i < track.count; ++i) {
    appendFormatted<kAscLineRoom>(block, formatAscLine, &track.points[i]);
  }
}

void writeAscTail(TextBlock&) {}

}  // namespace trb2asc
