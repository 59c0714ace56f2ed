#include "formats/globe_filter.h"

#include "track/fixed6_format.h"

namespace trb2asc {

namespace {

// kNoMillionths is INT32_MIN, below every limit's negative: such a value is never within.
bool withinMillionths(int32_t millionths, int32_t limit) {
  return millionths >= -limit && millionths <= limit;
}

}  // namespace

bool isOnGlobe(const TrackPoint& point) {
  return withinMillionths(fixed6Millionths(point.latitude), kMaxLatitudeMillionths) &&
         withinMillionths(fixed6Millionths(point.longitude), kMaxLongitudeMillionths);
}

size_t keepPointsOnGlobe(const TrackPoint* points, size_t count, TrackPoint* kept) {
  size_t next = 0;
  for (size_t i = 0; i < count; ++i) {
    if (isOnGlobe(points[i])) {
      kept[next++] = points[i];
    }
  }
  return next;
}

}  // namespace trb2asc
