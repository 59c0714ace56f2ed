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
    if (east == kMaxLongitudeMillionths) {
      longitude = -180.0;
      east = -kMaxLongitudeMillionths;
    }
    const int32_t north = fixed6Millionths(point.latitude);
    if (!bounds.any) {
      bounds = PointBounds{longitude, point.latitude, longitude, point.latitude, true};
      continue;
    }
    if (east < fixed6Millionths(bounds.west)) {
      bounds.west = longitude;
    }
    if (east > fixed6Millionths(bounds.east)) {
      bounds.east = longitude;
    }
    if (north < fixed6Millionths(bounds.south)) {
      bounds.south = point.latitude;
    }
    if (north > fixed6Millionths(bounds.north)) {
      bounds.north = point.latitude;
    }
  }
}

}  // namespace trb2asc
