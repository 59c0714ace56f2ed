// CSV output (RFC 4180, CR LF line ends): a header line, then one row per point with its
// record number and the six-decimal longitude and latitude of the coordinate text; with
// several inputs in one output, a first column names each row's input.
#ifndef TRB2ASC_FORMATS_CSV_WRITER_H_
#define TRB2ASC_FORMATS_CSV_WRITER_H_

#include <stddef.h>

#include "formats/output_format.h"

namespace trb2asc {

// The header: "record,longitude,latitude", or "track,record,longitude,latitude" when the
// output holds several inputs (the track column is chosen here, once per output).
void writeCsvHead(const OutputHead& head, TextBlock& block);

// The rows of one input, e.g. "1,8.545123,47.376887" or with the track column
// "trip,1,8.545123,47.376887" (the name quoted as appendCsvField does). Nothing for no
// points.
void writeCsvTrack(const NamedTrack& track, size_t index, TextBlock& block);

// Nothing: the output ends after the last input's rows.
void writeCsvTail(TextBlock& block);

}  // namespace trb2asc

#endif  // TRB2ASC_FORMATS_CSV_WRITER_H_
