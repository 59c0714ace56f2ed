// GeoJSON output (RFC 7946): one FeatureCollection with one Feature per input, whose
// geometry is a LineString of [lon, lat] positions (a Point for one point, null for none)
// and whose properties are "name" (the input's name) and "records" (the record numbers of
// its points, in order). Numbers are the six-decimal texts as they stand. A line with a
// step of more than 180 degrees in longitude goes the short way, across the 180th
// meridian, and is cut there into a MultiLineString whose parts end and start at 180 and
// -180 at the interpolated latitude (3.1.9): the cut ends are the only positions that are
// not points. Every feature with points and the collection have a "bbox" (5), whose west
// is greater than its east when its lines cross the 180th meridian (5.2).
#ifndef TRB2ASC_FORMATS_GEOJSON_WRITER_H_
#define TRB2ASC_FORMATS_GEOJSON_WRITER_H_

#include <stddef.h>

#include "formats/output_format.h"

namespace trb2asc {

// The opening of the FeatureCollection.
void writeGeoJsonHead(const OutputHead& head, TextBlock& block);

// One input's Feature; all but the output's first (index 0) are preceded by the comma
// between them. Its points must be on the globe (keepPointsOnGlobe). The bbox comes
// before the geometry, e.g.
//   {"type":"Feature","bbox":[8.5,47.3,8.6,47.4],"geometry":{"type":"LineString",...},...}
void writeGeoJsonTrack(const NamedTrack& track, size_t index, TextBlock& block);

// The closing of the features, the collection's bbox (the box of every feature's, when
// any has points) and the last line end.
void writeGeoJsonTail(TextBlock& block);

}  // namespace trb2asc

#endif  // TRB2ASC_FORMATS_GEOJSON_WRITER_H_
