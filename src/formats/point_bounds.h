// Point bounds: the extent of the points an output will hold, for the formats that write
// it before their first track (GPX's <bounds>). Compared by their six-decimal texts, as
// they are written.
#ifndef TRB2ASC_FORMATS_POINT_BOUNDS_H_
#define TRB2ASC_FORMATS_POINT_BOUNDS_H_

#include <stddef.h>
#include <stdint.h>

#include "track/track_point.h"

namespace trb2asc {

// The extremes as values whose six-decimal texts (formatFixed6's) are the extreme texts;
// meaningful when any. west <= east always: the bounds never wrap around the 180th
// meridian (GPX's bounds cannot).
struct PointBounds {
  double west;
  double south;
  double east;
  double north;
  bool any;  // false: no point yet
  // The extremes' texts in millionths (fixed6Millionths), kept so that each point is
  // compared at the cost of its own two.
  int32_t westMillionths;
  int32_t southMillionths;
  int32_t eastMillionths;
  int32_t northMillionths;
};

// Widens bounds to hold points[0..count) (points on the globe). A longitude whose text is
// 180.000000 counts as -180.000000: the same meridian, written so where longitudes stop
// short of 180 (GPX).
void addToPointBounds(PointBounds& bounds, const TrackPoint* points, size_t count);

}  // namespace trb2asc

#endif  // TRB2ASC_FORMATS_POINT_BOUNDS_H_
