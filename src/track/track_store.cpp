#include "track/track_store.h"

#include "track/byte_order.h"

namespace trb2asc {

TrackRecord readTrackRecord(const TrackStore& store, size_t offset) {
  const unsigned char* p = store.bytes + offset;
  // The file holds the latitude first.
  return TrackRecord{decodeDouble(p + 8), decodeDouble(p)};
}

}  // namespace trb2asc
