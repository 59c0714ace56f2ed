// The 180th meridian in lines: a step between two points whose longitudes differ by more
// than 180 degrees is taken the short way, across the 180th meridian (a track from Fiji's
// 179.9 E to 179.9 W), and a line that must not wrap around the map (GeoJSON) is cut there.
// Judged by the points' six-decimal texts, in millionths of a degree (fixed6Millionths).
#ifndef TRB2ASC_FORMATS_ANTIMERIDIAN_H_
#define TRB2ASC_FORMATS_ANTIMERIDIAN_H_

#include <stdint.h>

namespace trb2asc {

// True when the step from longitude `from` to `to` (millionths, within +-180 degrees) is
// more than 180 degrees: the line goes across the 180th meridian.
bool crossesAntimeridian(int32_t from, int32_t to);

// Where the step from (fromLongitude, fromLatitude) to (toLongitude, toLatitude), one that
// crossesAntimeridian, meets the 180th meridian: the latitude in millionths, interpolated
// linearly along the short way's longitude and rounded to the nearest millionth (halves
// away from zero); the latitude of `from` when the step lies along the meridian itself
// (from -180 to 180). eastward is set when the step goes east (from the 180 E side to the
// 180 W side).
int32_t antimeridianLatitude(int32_t fromLongitude, int32_t fromLatitude, int32_t toLongitude,
                             int32_t toLatitude, bool* eastward);

}  // namespace trb2asc

#endif  // TRB2ASC_FORMATS_ANTIMERIDIAN_H_
