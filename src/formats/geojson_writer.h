// GeoJSON output (RFC 7946): one FeatureCollection with one Feature per input, whose
// geometry is a LineString of [lon, lat] positions (a Point for one point, null for none)
// and whose properties are "name" (the input's name) and "records" (the record numbers,
// in the order of the positions). Numbers are the six-decimal texts as they stand.
#ifndef TRB2ASC_FORMATS_GEOJSON_WRITER_H_
#define TRB2ASC_FORMATS_GEOJSON_WRITER_H_

#include <stddef.h>

#include "formats/output_format.h"

namespace trb2asc {

// The opening of the FeatureCollection.
void writeGeoJsonHead(const OutputHead& head, TextBlock& block);

// One input's Feature; all but the output's first (index 0) are preceded by the comma
// between them. Its points must be on the globe (keepPointsOnGlobe).
void writeGeoJsonTrack(const NamedTrack& track, size_t index, TextBlock& block);

// The closing of the FeatureCollection and the last line end.
void writeGeoJsonTail(TextBlock& block);

}  // namespace trb2asc

#endif  // TRB2ASC_FORMATS_GEOJSON_WRITER_H_
