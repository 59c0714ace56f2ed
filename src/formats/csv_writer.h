// CSV output (RFC 4180, CR LF line ends): a header line, then one row per point with its
// record number and the six-decimal longitude and latitude of the coordinate text; with
// several inputs in one output, a first column names each row's input.
#ifndef TRB2ASC_FORMATS_CSV_WRITER_H_
#define TRB2ASC_FORMATS_CSV_WRITER_H_

#include "formats/text_block.h"
#include "formats/named_track.h"

namespace trb2asc {

// The header: "record,longitude,latitude", or "track,record,longitude,latitude" with
// trackColumn (chosen once per output: on when the output holds several inputs).
void writeCsvHead(bool trackColumn, TextBlock& block);

// The rows of one input, e.g. "1,8.545123,47.376887" or with trackColumn
// "trip,1,8.545123,47.376887" (the name quoted as appendCsvField does). Nothing for no
// points. CSV has no tail: the output ends after the last input's rows.
void writeCsvTrack(const NamedTrack& track, bool trackColumn, TextBlock& block);

}  // namespace trb2asc

#endif  // TRB2ASC_FORMATS_CSV_WRITER_H_
