#include "formats/gpx_writer.h"

#include "track/decimal_format.h"
#include "track/fixed6_format.h"
#include "formats/globe_filter.h"
#include "formats/name_escape.h"

namespace trb2asc {

void writeGpxHead(const OutputHead&, TextBlock& block) {
  appendLiteral(block,
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<gpx version=\"1.1\" creator=\"trbconv " TRB2ASC_VERSION
                "\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n");
}

void writeGpxTrack(const NamedTrack& track, size_t, TextBlock& block) {
  appendLiteral(block, "<trk>\n<name>");
  appendXmlText(block, track.name);
  appendLiteral(block, "</name>\n<trkseg>\n");
  for (size_t i = 0; i < track.count; ++i) {
    const TrackPoint& point = track.points[i];
    char* next = putText("<trkpt lat=\"", textRoom(block, 80));
    next += formatFixed6(point.latitude, next);
    next = putText("\" lon=\"", next);
    if (fixed6Millionths(point.longitude) == kMaxLongitudeMillionths) {
      next = putText("-180.000000", next);
    } else {
      next += formatFixed6(point.longitude, next);
    }
    next = putText("\"><name>", next);
    next += formatDecimal(static_cast<unsigned>(point.record), next);
    textDone(block, putText("</name></trkpt>\n", next));
  }
  appendLiteral(block, "</trkseg>\n</trk>\n");
}

void writeGpxTail(TextBlock& block) {
  appendLiteral(block, "</gpx>\n");
}

}  // namespace trb2asc
