// GPX 1.1 output: one <trk> per input, named after it, with one <trkseg> holding a
// <trkpt> per point named by its record number. Written to validate against the GPX 1.1
// schema: UTF-8, names escaped for XML, elements in the schema's order.
#ifndef TRB2ASC_FORMATS_GPX_WRITER_H_
#define TRB2ASC_FORMATS_GPX_WRITER_H_

#include <stddef.h>

#include "formats/output_format.h"

namespace trb2asc {

// The XML declaration and the opening <gpx> with creator="trbconv <version>".
void writeGpxHead(const OutputHead& head, TextBlock& block);

// One input's <trk>. Its points must be on the globe (keepPointsOnGlobe); each is written
//   <trkpt lat="47.376887" lon="8.545123"><name>1</name></trkpt>
// with the six-decimal texts, except that a longitude whose text is 180.000000 is written
// -180.000000 (the same meridian: the schema's longitudes stop short of 180). An input
// with no points gives a <trk> with its name and an empty <trkseg>.
void writeGpxTrack(const NamedTrack& track, size_t index, TextBlock& block);

// The closing </gpx> and the last line end.
void writeGpxTail(TextBlock& block);

}  // namespace trb2asc

#endif  // TRB2ASC_FORMATS_GPX_WRITER_H_
