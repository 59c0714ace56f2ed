#include "formats/kml_writer.h"

#include "formats/name_escape.h"

namespace trb2asc {

namespace {

// "lon,lat" of point.
void appendPosition(TextBlock& block, const TrackPoint& point) {
  appendFixed6(block, point.longitude);
  appendChar(block, ',');
  appendFixed6(block, point.latitude);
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
      appendPosition(block, track.points[i]);
      appendChar(block, '\n');
    }
    appendLiteral(block, "</coordinates>\n</LineString>\n</Placemark>\n");
  }
  for (size_t i = 0; i < track.count; ++i) {
    const TrackPoint& point = track.points[i];
    appendLiteral(block, "<Placemark><name>");
    appendDecimal(block, static_cast<unsigned>(point.record));
    appendLiteral(block, "</name><Point><coordinates>");
    appendPosition(block, point);
    appendLiteral(block, "</coordinates></Point></Placemark>\n");
  }
  appendLiteral(block, "</Folder>\n");
}

void writeKmlTail(TextBlock& block) {
  appendLiteral(block, "</Document>\n</kml>\n");
}

}  // namespace trb2asc
