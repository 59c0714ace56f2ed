#include "track/track_bytes_loader.h"

#include <string.h>

#include "track/byte_order.h"

namespace trb2asc {

LoadResult loadTrackTailFromBytes(const unsigned char* bytes, size_t size, TrackStore& store) {
  LoadResult result{LoadStatus::kLoaded, 0, 0, false, FileIdentity{0, 0, false}, 0};
  size_t data = 0;
  if (size >= kDataOffset) {
    result.pointCount = decodeInt32(bytes + kHeaderSize);
    data = size - kDataOffset;
    result.overflow = data > static_cast<size_t>(kStoreCapacity);
    if (result.overflow) {
      data = static_cast<size_t>(kStoreCapacity);
    }
    memcpy(store.bytes, bytes + kDataOffset, data);
  }
  // What an earlier, longer load left (or all of it after a failed one) is zero again.
  const size_t previous =
      store.loadedBytes < 0 ? kStoreBlockSize : static_cast<size_t>(store.loadedBytes);
  if (previous > data) {
    memset(store.bytes + data, 0, previous - data);
  }
  result.loadedBytes = static_cast<int32_t>(data);
  store.loadedBytes = result.loadedBytes;
  return result;
}

}  // namespace trb2asc
