// Coordinate text output: one CR LF line per point, `<lon> , <lat> , "<record>"`, byte
// for byte the text trb2asc writes for the same input (the same six-decimal pair). It
// holds one track; the head and the tail are empty.
#ifndef TRB2ASC_FORMATS_ASC_WRITER_H_
#define TRB2ASC_FORMATS_ASC_WRITER_H_

#include <stddef.h>

#include "formats/output_format.h"

namespace trb2asc {

// Nothing: the coordinate text has no head.
void writeAscHead(const OutputHead& head, TextBlock& block);

// The lines of the track's points (all the range filter kept), in order.
void writeAscTrack(const NamedTrack& track, size_t index, TextBlock& block);

// Nothing: the coordinate text ends with its last line.
void writeAscTail(TextBlock& block);

}  // namespace trb2asc

#endif  // TRB2ASC_FORMATS_ASC_WRITER_H_
