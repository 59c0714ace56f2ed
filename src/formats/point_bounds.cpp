/*
 * Widens a PointBounds over a batch of points. Each point is compared by its six-decimal
 * millionths, while the matching double is stored so that the writer prints exactly the extreme
 * text. The first point seen fills all four sides at once.
 */
#include "formats/point_bounds.h"

#include <stdint.h>

#include "formats/globe_filter.h"
#include "track/fixed6_format.h"

namespace trb2asc {

void addToPointBounds(PointBounds& bounds, const TrackPoint* points, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const TrackPoint& point = points[i];
    double longitude = point.longitude;
    int32_t east = fixed6Millionths(longitude);
    // Folding a longitude whose text reads 180.000000 onto -180.000000 keeps west <= east without
    // any wrap.
    if (east == kMaxLongitudeMillionths) {
      longitude = -180.0;
      east = -kMaxLongitudeMillionths;
    }
    const int32_t north = fixed6Millionths(point.latitude);
    if (!bounds.any) {
      bounds = PointBounds{longitude, point.latitude, longitude, point.latitude, true,
                           east,      north,          east,      north};
      continue;
    }
    if (east < bounds.westMillionths) {
      bounds.west = longitude;
      bounds.westMillionths = east;
    }
    if (east > bounds.eastMillionths) {
      bounds.east = longitude;
      bounds.eastMillionths = east;
    }
    if (north < bounds.southMillionths) {
      bounds.south = point.latitude;
      bounds.southMillionths = north;
    }
    if (north > bounds.northMillionths) {
      bounds.north = point.latitude;
      bounds.northMillionths = north;
    }
  }
}

}  // namespace trb2asc
