#include "track/track_store.h"

#include "track/byte_order.h"

namespace trb2asc {

TrackRecord readTrackRecord(const TrackStore& store, size_t offset) {
  const unsigned char* p = store.bytes + offset;
  return TrackRecord{decodeDouble(p), decodeDouble(p + 8)};
}

}  // namespace trb2asc
