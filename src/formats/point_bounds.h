// Point bounds: the extent of the points an output will hold, for the formats that write
// it before their first track (GPX's <bounds>). Compared by their six-decimal texts, as
// they are written.
#ifndef TRB2ASC_FORMATS_POINT_BOUNDS_H_
#define TRB2ASC_FORMATS_POINT_BOUNDS_H_

#include <stddef.h>

#include "track/fixed6_format.h"
#include "track/track_point.h"

namespace trb2asc {

// The extremes as stored values (their texts are formatFixed6's); meaningful when any.
struct PointBounds {
  double west;
  double south;
  double east;
  double north;
  bool any;  // false: no point yet
};

// Widens bounds to hold points[0..count) (points that have a text: on the globe).
inline void addToPointBounds(PointBounds& bounds, const TrackPoint* points, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const TrackPoint& point = points[i];
    if (!bounds.any) {
      bounds = PointBounds{point.longitude, point.latitude, point.longitude, point.latitude, true};
      continue;
    }
    if (fixed6Millionths(point.longitude) < fixed6Millionths(bounds.west)) {
      bounds.west = point.longitude;
    }
    if (fixed6Millionths(point.longitude) > fixed6Millionths(bounds.east)) {
      bounds.east = point.longitude;
    }
    if (fixed6Millionths(point.latitude) < fixed6Millionths(bounds.south)) {
      bounds.south = point.latitude;
    }
    if (fixed6Millionths(point.latitude) > fixed6Millionths(bounds.north)) {
      bounds.north = point.latitude;
    }
  }
}

}  // namespace trb2asc

#endif  // TRB2ASC_FORMATS_POINT_BOUNDS_H_
