// Track points: the records a walk keeps, as the map formats and the track summary read
// them.
#ifndef TRB2ASC_TRACK_TRACK_POINT_H_
#define TRB2ASC_TRACK_TRACK_POINT_H_

#include <stdint.h>

namespace trb2asc {

// A record that passed the range filter: its running number (counting every record
// examined, kept or not, from 1) and its two coordinates in degrees, as stored.
struct TrackPoint {
  int32_t record;
  double longitude;
  double latitude;
};

}  // namespace trb2asc

#endif  // TRB2ASC_TRACK_TRACK_POINT_H_
