// Points on the globe: the map formats hold only points that are a place on Earth, judged
// by their six-decimal texts (the range filter's +-360 lets through values that are not).
#ifndef TRB2ASC_FORMATS_GLOBE_FILTER_H_
#define TRB2ASC_FORMATS_GLOBE_FILTER_H_

#include <stddef.h>
#include <stdint.h>

#include "track/track_point.h"

namespace trb2asc {

inline constexpr int32_t kMaxLatitudeMillionths = 90000000;    // 90.000000
inline constexpr int32_t kMaxLongitudeMillionths = 180000000;  // 180.000000

// True when the point's latitude text lies within [-90, 90] and its longitude text within
// [-180, 180], both limits included; -0.000000 counts as zero. A value with no text (NaN,
// beyond +-360) is not on the globe.
bool isOnGlobe(const TrackPoint& point);

// Copies the points on the globe among points[0..count) to kept, in order, and returns how
// many there are (count minus the points left out). kept may be points itself (the
// selection is then made in place); otherwise the two must not overlap.
size_t keepPointsOnGlobe(const TrackPoint* points, size_t count, TrackPoint* kept);

}  // namespace trb2asc

#endif  // TRB2ASC_FORMATS_GLOBE_FILTER_H_
