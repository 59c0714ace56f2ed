// What the GDAL driver shows of one track-tail file: its name and the points the map
// formats hold, at the values of their six-decimal texts, read once through GDAL's
// virtual file functions (so /vsizip/, /vsicurl/ and /vsimem/ paths work like plain ones).
#ifndef TRB2ASC_GDAL_TRB_CONTENT_H_
#define TRB2ASC_GDAL_TRB_CONTENT_H_

#include <stdint.h>

#include <string>
#include <vector>

namespace trb2asc {

// A point as the map formats write it: the record number and the values its six-decimal
// texts show (a '-' on a zero text keeps its sign: -0.0).
struct TrbPoint {
  int32_t record;
  double longitude;
  double latitude;
};

struct TrbContent {
  std::string name;              // the file name less directory and extension, valid UTF-8
  std::vector<TrbPoint> points;  // the walk's kept points on the globe, in record order
};

// Reads path through GDAL's virtual file functions with the loader's 65,535-byte limit,
// walks it with the range filter and keeps the points on the globe, as trbconv does for
// its map formats. Its own store is allocated for the call (several datasets and threads
// may read at once). The store's warnings (only the first 65,535 bytes read, no records,
// points off the globe left out) go to GDAL's error handler as warnings. Returns false
// after a CE_Failure error when the file cannot be opened or read, or memory is short.
bool readTrbContent(const char* path, TrbContent* content);

// The great-circle length of the points in km as trbconv --info prints it (three
// decimals): taken when the tracks layer is read, which not every reader does.
double trackLengthKm(const std::vector<TrbPoint>& points);

// The value of formatFixed6's text for value (finite, within +-360): what strtod gives
// for that text, the sign of a zero text included.
double fixed6Value(double value);

// name with each byte that starts no valid UTF-8 sequence replaced by U+FFFD, as trbconv
// writes names.
std::string validUtf8(const std::string& name);

// path as the driver's messages show it: one line whatever it holds, and two paths never
// alike: a backslash doubled, tab, LF and CR as \t, \n, \r, other control bytes and
// each byte that starts no valid UTF-8 sequence as \xNN; valid UTF-8 as it is.
std::string shownPath(const char* path);

}  // namespace trb2asc

#endif  // TRB2ASC_GDAL_TRB_CONTENT_H_
