#include "formats/geojson_writer.h"

#include "formats/name_escape.h"

namespace trb2asc {

namespace {

// "[lon,lat]" of point.
void appendPosition(TextBlock& block, const TrackPoint& point) {
  appendChar(block, '[');
  appendFixed6(block, point.longitude);
  appendChar(block, ',');
  appendFixed6(block, point.latitude);
  appendChar(block, ']');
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
    appendPosition(block, track.points[0]);
    appendLiteral(block, "}");
  } else {
    appendLiteral(block, "{\"type\":\"LineString\",\"coordinates\":[\n");
    for (size_t i = 0; i < track.count; ++i) {
      appendPosition(block, track.points[i]);
      if (i + 1 < track.count) {
        appendChar(block, ',');
      }
      appendChar(block, '\n');
    }
    appendLiteral(block, "]}");
  }
  appendLiteral(block, ",\"properties\":{\"name\":");
  appendJsonString(block, track.name);
  appendLiteral(block, ",\"records\":[");
  for (size_t i = 0; i < track.count; ++i) {
    if (i > 0) {
      appendChar(block, ',');
    }
    appendDecimal(block, static_cast<unsigned>(track.points[i].record));
  }
  appendLiteral(block, "]}}");
}

void writeGeoJsonTail(TextBlock& block) {
  appendLiteral(block, "\n]}\n");
}

}  // namespace trb2asc
