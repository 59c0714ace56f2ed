/*
 * Writes the GPX text: the head opens the document with its metadata and bounds, each track adds a
 * coloured trk with one trkpt per point, and the tail closes the gpx element. Both the bounds and
 * the points pass their longitudes through formatGpxLongitude, which formats once and then
 * rewrites the text 180.000000 as -180.000000, so the bounds and the points agree.
 */
#include "formats/gpx_writer.h"

#include <string.h>

#include "formats/name_escape.h"
#include "formats/palette.h"
#include "track/fixed6_format.h"

namespace trb2asc {

namespace {

constexpr char kAntimeridianText[] = "180.000000";
constexpr char kGpxAntimeridianText[] = "-180.000000";
// The replacement is written into the buffer formatFixed6 filled, so it must fit in the room
// appendFormatted reserves for that call.
static_assert(sizeof kGpxAntimeridianText - 1 <= kMaxFixed6Length, "within formatFixed6's bound");

// The longitude's six-decimal text, formatted once; 180.000000 is written -180.000000.
size_t formatGpxLongitude(double longitude, char* out) {
  const size_t length = formatFixed6(longitude, out);
  // The check is made on the formatted text, not on the double, so any value that prints as
  // 180.000000 is rewritten. The length check keeps a longer text such as 1180.000000 from
  // matching.
  if (length == sizeof kAntimeridianText - 1 &&
      memcmp(out, kAntimeridianText, sizeof kAntimeridianText - 1) == 0) {
    memcpy(out, kGpxAntimeridianText, sizeof kGpxAntimeridianText - 1);
    return sizeof kGpxAntimeridianText - 1;
  }
  return length;
}

}  // namespace

void writeGpxHead(const OutputHead& head, TextBlock& block) {
  appendLiteral(block,
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<gpx version=\"1.1\" creator=\"trbconv " TRB2ASC_VERSION
                "\" xmlns=\"http://www.topografix.com/GPX/1/1\""
                " xmlns:gpx_style=\"http://www.topografix.com/GPX/gpx_style/0/2\">\n"
                "<metadata>\n<name>");
  appendXmlText(block, head.name);
  appendLiteral(block, "</name>\n");
  // The bounds element is left out when there is no bounds pointer or when the box holds no point.
  if (head.bounds != nullptr && head.bounds->any) {
    appendLiteral(block, "<bounds minlat=\"");
    appendFixed6(block, head.bounds->south);
    appendLiteral(block, "\" minlon=\"");
    appendFormatted<kMaxFixed6Length>(block, formatGpxLongitude, head.bounds->west);
    appendLiteral(block, "\" maxlat=\"");
    appendFixed6(block, head.bounds->north);
    appendLiteral(block, "\" maxlon=\"");
    appendFormatted<kMaxFixed6Length>(block, formatGpxLongitude, head.bounds->east);
    appendLiteral(block, "\"/>\n");
  }
  appendLiteral(block, "</metadata>\n");
}

void writeGpxTrack(const NamedTrack& track, size_t index, TextBlock& block) {
  appendLiteral(block, "<trk>\n<name>");
  appendXmlText(block, track.name);
  appendLiteral(block, "</name>\n<extensions><gpx_style:line><gpx_style:color>");
  // The colour comes from the input's index within the output.
  appendFormatted<kColourHexLength>(block, formatColourHex, trackColour(index));
  appendLiteral(block, "</gpx_style:color></gpx_style:line></extensions>\n<trkseg>\n");
  for (size_t i = 0; i < track.count; ++i) {
    const TrackPoint& point = track.points[i];
    appendLiteral(block, "<trkpt lat=\"");
    appendFixed6(block, point.latitude);
    appendLiteral(block, "\" lon=\"");
    appendFormatted<kMaxFixed6Length>(block, formatGpxLongitude, point.longitude);
    appendLiteral(block, "\"><name>");
    appendDecimal(block, static_cast<unsigned>(point.record));
    appendLiteral(block, "</name></trkpt>\n");
  }
  appendLiteral(block, "</trkseg>\n</trk>\n");
}

void writeGpxTail(TextBlock& block) {
  appendLiteral(block, "</gpx>\n");
}

}  // namespace trb2asc
