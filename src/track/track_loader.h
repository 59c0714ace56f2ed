// Track-tail loader: copies the data part of a track-tail file into a track store.
// Prints nothing: it says what happened and the caller tells the user.
#ifndef TRB2ASC_TRACK_TRACK_LOADER_H_
#define TRB2ASC_TRACK_TRACK_LOADER_H_

#include <stdint.h>

#include "io/file.h"
#include "track/track_store.h"

namespace trb2asc {

enum class LoadStatus {
  kLoaded,      // the file was read to its end or to the store's limit
  kNotOpened,   // missing or unreadable (error says why)
  kNotRegular,  // a directory, FIFO, device: no track-tail file
  kInUse,       // another process holds it for writing
  kReadFailed,  // a read failed before the end
};

struct LoadResult {
  LoadStatus status;
  int32_t loadedBytes;  // bytes copied into the store; -1 unless kLoaded
  int32_t pointCount;   // signed count from file offset 200; meaningful when loadedBytes > 0
  bool overflow;        // bytes were left beyond kStoreCapacity, which were not read
  FileIdentity source;  // the file that was read, so that no output overwrites it
  int error;            // errno's value for kNotOpened and kReadFailed
};

// Opens inputPath, skips the 200-byte header, reads the point count and copies the rest
// of the file into store from store offset 0, at most kStoreCapacity bytes; the file is
// closed again before it returns. store.loadedBytes is set as in the result (-1 unless
// loaded), and every store byte from loadedBytes up to the end of the previous load is
// zero again, so that a store used for several files holds only the last one.
// A file of 204 bytes or fewer loads nothing (loadedBytes 0, no point count).
LoadResult loadTrackTail(const char* inputPath, TrackStore& store);

// The same for a file that is already open (standard input, say), read from its current
// position and left open. source stays unknown.
LoadResult loadTrackTailFrom(FileHandle file, TrackStore& store);

}  // namespace trb2asc

#endif  // TRB2ASC_TRACK_TRACK_LOADER_H_
