#include "formats/geojson_writer.h"

#include "track/decimal_format.h"
#include "track/fixed6_format.h"
#include "formats/name_escape.h"

namespace trb2asc {

namespace {

// "[lon,lat]" of point; needs 2 * kMaxFixed6Length + 3 bytes.
char* putPosition(const TrackPoint& point, char* out) {
  *out++ = '[';
  out += formatFixed6(point.longitude, out);
  *out++ = ',';
  out += formatFixed6(point.latitude, out);
  *out++ = ']';
  return out;
}

}  // namespace

void writeGeoJsonHead(const OutputHead&, TextBlock& block) {
  appendLiteral(block, "{\"type\":\"FeatureCollection\",\"features\":[\n");
}

void writeGeoJsonTrack(const NamedTrack& track, size_t index, TextBlock& block) {
  if (index > 0) {
    appendLiteral(block, ",\n");
  }
  appendLiteral(block, "{\"type\":\"Feature\",\"geometry\":");
  if (track.count == 0) {
    appendLiteral(block, "null");
  } else if (track.count == 1) {
    appendLiteral(block, "{\"type\":\"Point\",\"coordinates\":");
    textDone(block, putPosition(track.points[0], textRoom(block, 2 * kMaxFixed6Length + 3)));
    appendLiteral(block, "}");
  } else {
    appendLiteral(block, "{\"type\":\"LineString\",\"coordinates\":[\n");
    for (size_t i = 0; i < track.count; ++i) {
      char* next = putPosition(track.points[i], textRoom(block, 2 * kMaxFixed6Length + 5));
      if (i + 1 < track.count) {
        *next++ = ',';
      }
      *next++ = '\n';
      textDone(block, next);
    }
    appendLiteral(block, "]}");
  }
  appendLiteral(block, ",\"properties\":{\"name\":");
  appendJsonString(block, track.name);
  appendLiteral(block, ",\"records\":[");
  for (size_t i = 0; i < track.count; ++i) {
    char* next = textRoom(block, kMaxDecimalLength + 1);
    if (i > 0) {
      *next++ = ',';
    }
    textDone(block, next + formatDecimal(static_cast<unsigned>(track.points[i].record), next));
  }
  appendLiteral(block, "]}}");
}

void writeGeoJsonTail(TextBlock& block) {
  appendLiteral(block, "\n]}\n");
}

}  // namespace trb2asc
