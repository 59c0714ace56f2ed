// One input as the format writers see it: its name and its points, both held by the caller.
#ifndef TRB2ASC_FORMATS_NAMED_TRACK_H_
#define TRB2ASC_FORMATS_NAMED_TRACK_H_

#include <stddef.h>

#include "formats/text_view.h"
#include "track/track_point.h"

namespace trb2asc {

// points[0..count) in record order, as the walk kept them (for the map formats, only
// those on the globe). Record numbers are positive. name is any bytes (see name_escape.h).
struct NamedTrack {
  TextView name;
  const TrackPoint* points;
  size_t count;
};

}  // namespace trb2asc

#endif  // TRB2ASC_FORMATS_NAMED_TRACK_H_
