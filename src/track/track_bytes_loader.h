// Loading a track store from bytes already read: for callers that read the file through
// their own file functions (the GDAL driver reads through GDAL's virtual files), with the
// loader's rules: the 200-byte header passed over, the point count, at most
// kStoreCapacity data bytes and the overflow flag only for a byte really left behind.
#ifndef TRB2ASC_TRACK_TRACK_BYTES_LOADER_H_
#define TRB2ASC_TRACK_TRACK_BYTES_LOADER_H_

#include <stddef.h>

#include "track/track_loader.h"
#include "track/track_store.h"

namespace trb2asc {

// Bytes a caller needs to read from the file's start to load it as loadTrackTail does:
// the header, the count, the store's capacity and one byte to tell an overflow.
inline constexpr size_t kTrackTailReadSize = kDataOffset + kStoreCapacity + 1;

// Loads bytes[0..size) (the file's first bytes; size may exceed kTrackTailReadSize, the
// rest is ignored) into store exactly as loadTrackTail loads a file that holds them:
// status kLoaded; fewer than kDataOffset bytes give loadedBytes 0 and count 0;
// overflow when more than kStoreCapacity bytes follow the count. Store bytes from
// loadedBytes up to the end of the previous load are zero again. source stays unknown.
// bytes may be null when size is 0.
LoadResult loadTrackTailFromBytes(const unsigned char* bytes, size_t size, TrackStore& store);

}  // namespace trb2asc

#endif  // TRB2ASC_TRACK_TRACK_BYTES_LOADER_H_
