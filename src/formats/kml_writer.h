// KML 2.2 output: one Document; per input a Folder named after it, holding a Placemark
// with the LineString of its points and one Placemark per point, named by its record
// number, with a Point. Coordinates are "lon,lat" with the six-decimal texts.
#ifndef TRB2ASC_FORMATS_KML_WRITER_H_
#define TRB2ASC_FORMATS_KML_WRITER_H_

#include <stddef.h>

#include "formats/output_format.h"

namespace trb2asc {

// The XML declaration, <kml> and the opening <Document>.
void writeKmlHead(const OutputHead& head, TextBlock& block);

// One input's Folder. Its points must be on the globe (keepPointsOnGlobe). The
// LineString's Placemark carries the input's name too; an input of one point has no
// LineString (a line needs two), one of none only its name.
void writeKmlTrack(const NamedTrack& track, size_t index, TextBlock& block);

// The closing </Document></kml> and the last line end.
void writeKmlTail(TextBlock& block);

}  // namespace trb2asc

#endif  // TRB2ASC_FORMATS_KML_WRITER_H_
