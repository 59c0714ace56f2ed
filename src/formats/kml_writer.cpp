#include "formats/kml_writer.h"

#include "track/decimal_format.h"
#include "track/fixed6_format.h"
#include "formats/name_escape.h"

namespace trb2asc {

namespace {

// "lon,lat" of point; needs 2 * kMaxFixed6Length + 1 bytes.
char* putPosition(const TrackPoint& point, char* out) {
  out += formatFixed6(point.longitude, out);
  *out++ = ',';
  return out + formatFixed6(point.latitude, out);
}

}  // namespace

void writeKmlHead(const OutputHead&, TextBlock& block) {
  appendLiteral(block,
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n"
                "<Document>\n");
}

void writeKmlTrack(const NamedTrack& track, size_t, TextBlock& block) {
  appendLiteral(block, "<Folder>\n<name>");
  appendXmlText(block, track.name);
  appendLiteral(block, "</name>\n");
  if (track.count >= 2) {
    appendLiteral(block, "<Placemark>\n<name>");
    appendXmlText(block, track.name);
    appendLiteral(block, "</name>\n<LineString>\n<coordinates>\n");
    for (size_t i = 0; i < track.count; ++i) {
      char* next = putPosition(track.points[i], textRoom(block, 2 * kMaxFixed6Length + 2));
      *next++ = '\n';
      textDone(block, next);
    }
    appendLiteral(block, "</coordinates>\n</LineString>\n</Placemark>\n");
  }
  for (size_t i = 0; i < track.count; ++i) {
    const TrackPoint& point = track.points[i];
    char* next = putText("<Placemark><name>", textRoom(block, 100));
    next += formatDecimal(static_cast<unsigned>(point.record), next);
    next = putText("</name><Point><coordinates>", next);
    next = putPosition(point, next);
    textDone(block, putText("</coordinates></Point></Placemark>\n", next));
  }
  appendLiteral(block, "</Folder>\n");
}

void writeKmlTail(TextBlock& block) {
  appendLiteral(block, "</Document>\n</kml>\n");
}

}  // namespace trb2asc
