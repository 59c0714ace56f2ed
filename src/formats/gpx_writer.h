// GPX 1.1 output: <metadata> with the document's name and the bounds of its points, then
// one <trk> per input, named after it, coloured as the palette colours it (the gpx_style
// line extension, which many viewers read), with one <trkseg> holding a <trkpt> per point
// named by its record number. Written to validate against the GPX 1.1 schema: UTF-8, names
// escaped for XML, elements in the schema's order. No time anywhere: the same inputs give
// the same bytes, run after run.
#ifndef TRB2ASC_FORMATS_GPX_WRITER_H_
#define TRB2ASC_FORMATS_GPX_WRITER_H_

#include <stddef.h>

#include "formats/output_format.h"

namespace trb2asc {

// The XML declaration, the opening <gpx> with creator="trbconv <version>" (and the
// gpx_style namespace), and <metadata>: <name> (head.name) and, when head.bounds holds any
// point,
//   <bounds minlat="47.376887" minlon="8.545123" maxlat="47.4" maxlon="8.6"/>
// in six decimals, with the longitudes as the points' are written (180 as -180).
void writeGpxHead(const OutputHead& head, TextBlock& block);

// One input's <trk>: its <name>, then
//   <extensions><gpx_style:line><gpx_style:color>1f77b4</gpx_style:color></gpx_style:line>
//   </extensions>
// with trackColour(index) as RRGGBB hex, then its <trkseg>. Its points must be on the globe
// (keepPointsOnGlobe); each is written
//   <trkpt lat="47.376887" lon="8.545123"><name>1</name></trkpt>
// with the six-decimal texts, except that a longitude whose text is 180.000000 is written
// -180.000000 (the same meridian: the schema's longitudes stop short of 180). An input
// with no points gives a <trk> with its name and an empty <trkseg>.
void writeGpxTrack(const NamedTrack& track, size_t index, TextBlock& block);

// The closing </gpx> and the last line end.
void writeGpxTail(TextBlock& block);

}  // namespace trb2asc

#endif  // TRB2ASC_FORMATS_GPX_WRITER_H_
