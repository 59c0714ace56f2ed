#include "formats/kml_writer.h"

#include "formats/name_escape.h"
#include "formats/palette.h"

namespace trb2asc {

namespace {

// "lon,lat" of point.
void appendPosition(TextBlock& block, const TrackPoint& point) {
  appendFixed6(block, point.longitude);
  appendChar(block, ',');
  appendFixed6(block, point.latitude);
}

// The lines' width in pixels: a line of one is hard to see on a map.
constexpr unsigned kLineWidth = 3;

// KML's colour: alpha, blue, green, red as hex digits ("ffb4771f"), opaque.
constexpr size_t kKmlColourLength = 8;
size_t formatKmlColour(TrackColour colour, char* out) {
  const TrackColour reversed{colour.blue, colour.green, colour.red};
  out[0] = 'f';
  out[1] = 'f';
  return 2 + formatColourHex(reversed, out + 2);
}
static_assert(2 + kColourHexLength == kKmlColourLength, "alpha and the three colours");

}  // namespace

void writeKmlHead(const OutputHead& head, TextBlock& block) {
  appendLiteral(block,
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n"
                "<Document>\n<name>");
  appendXmlText(block, head.name);
  appendLiteral(block, "</name>\n");
  // Styles come before the folders in a Document: one line style per palette colour an
  // output may use (one input uses the first only), and the points' one.
  const size_t colours = head.severalInputs ? kPaletteSize : 1;
  for (size_t i = 0; i < colours; ++i) {
    appendLiteral(block, "<Style id=\"line");
    appendDecimal(block, static_cast<unsigned>(i));
    appendLiteral(block, "\"><LineStyle><color>");
    appendFormatted<kKmlColourLength>(block, formatKmlColour, trackColour(i));
    appendLiteral(block, "</color><width>");
    appendDecimal(block, kLineWidth);
    appendLiteral(block, "</width></LineStyle></Style>\n");
  }
  appendLiteral(block,
                "<Style id=\"point\"><IconStyle><scale>0.5</scale></IconStyle>"
                "<LabelStyle><scale>0</scale></LabelStyle></Style>\n");
}

void writeKmlTrack(const NamedTrack& track, size_t index, TextBlock& block) {
  appendLiteral(block, "<Folder>\n<name>");
  appendXmlText(block, track.name);
  appendLiteral(block, "</name>\n");
  if (track.count >= 2) {
    appendLiteral(block, "<Placemark>\n<name>");
    appendXmlText(block, track.name);
    appendLiteral(block, "</name>\n<styleUrl>#line");
    appendDecimal(block, static_cast<unsigned>(index % kPaletteSize));
    appendLiteral(block, "</styleUrl>\n<LineString>\n<tessellate>1</tessellate>\n<coordinates>\n");
    for (size_t i = 0; i < track.count; ++i) {
      appendPosition(block, track.points[i]);
      appendChar(block, '\n');
    }
    appendLiteral(block, "</coordinates>\n</LineString>\n</Placemark>\n");
  }
  if (track.count >= 1) {
    // The points one click away: hidden, in a folder of their own, so that every folder
    // holds one kind of geometry.
    appendLiteral(block, "<Folder>\n<name>");
    appendXmlText(block, track.name);
    appendLiteral(block, " points</name>\n<visibility>0</visibility>\n");
    for (size_t i = 0; i < track.count; ++i) {
      const TrackPoint& point = track.points[i];
      appendLiteral(block, "<Placemark><name>");
      appendDecimal(block, static_cast<unsigned>(point.record));
      appendLiteral(block,
                    "</name><visibility>0</visibility><styleUrl>#point</styleUrl>"
                    "<Point><coordinates>");
      appendPosition(block, point);
      appendLiteral(block, "</coordinates></Point></Placemark>\n");
    }
    appendLiteral(block, "</Folder>\n");
  }
  appendLiteral(block, "</Folder>\n");
}

void writeKmlTail(TextBlock& block) {
  appendLiteral(block, "</Document>\n</kml>\n");
}

}  // namespace trb2asc
