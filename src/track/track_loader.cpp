#include "track/track_loader.h"

#include <errno.h>
#include <string.h>

#include "track/byte_order.h"

namespace trb2asc {

namespace {

// Reads until `size` bytes are in or the file ends. Returns the count, or -1 on error.
long readFully(FileHandle file, unsigned char* buffer, size_t size) {
  size_t total = 0;
  while (total < size) {
    const long got = readFile(file, buffer + total, size - total);
    if (got < 0) {
      return -1;
    }
    if (got == 0) {
      break;
    }
    total += static_cast<size_t>(got);
  }
  return static_cast<long>(total);
}

// Records the new size and zeroes what lies beyond it: what a previous load left there,
// or, after a failed read (-1), whatever part of the file got in.
void setLoaded(TrackStore& store, int32_t loaded) {
  const size_t previous = loaded < 0
                              ? kStoreBlockSize
                              : static_cast<size_t>(store.loadedBytes > 0 ? store.loadedBytes : 0);
  const size_t kept = loaded > 0 ? static_cast<size_t>(loaded) : 0;
  if (previous > kept) {
    memset(store.bytes + kept, 0, previous - kept);
  }
  store.loadedBytes = loaded;
}

}  // namespace

LoadResult loadTrackTailFrom(FileHandle file, TrackStore& store) {
  LoadResult result{LoadStatus::kReadFailed, -1, 0, false, FileIdentity{0, 0, false}, 0};
  unsigned char head[kDataOffset];
  const long headBytes = readFully(file, head, sizeof head);
  long dataBytes = 0;
  if (headBytes == static_cast<long>(sizeof head)) {
    result.pointCount = decodeInt32(head + kHeaderSize);
    dataBytes = readFully(file, store.bytes, static_cast<size_t>(kStoreCapacity));
    if (dataBytes == kStoreCapacity) {
      // The store is full; overflow is due only when a byte really was left behind.
      unsigned char probe;
      const long more = readFully(file, &probe, 1);
      result.overflow = more > 0;
      if (more < 0) {
        dataBytes = -1;
      }
    }
  }
  if (headBytes < 0 || dataBytes < 0) {
    result.error = errno;
    result.overflow = false;
    setLoaded(store, -1);
    return result;
  }
  result.status = LoadStatus::kLoaded;
  result.loadedBytes = static_cast<int32_t>(dataBytes);
  setLoaded(store, result.loadedBytes);
  return result;
}

LoadResult loadTrackTail(const char* inputPath, TrackStore& store) {
  FileHandle file;
  FileIdentity source;
  const InputOpen opened = openInputFile(inputPath, &file, &source);
  if (opened != InputOpen::kOpened) {
    const LoadStatus status = opened == InputOpen::kNotRegular ? LoadStatus::kNotRegular
                              : opened == InputOpen::kInUse    ? LoadStatus::kInUse
                                                               : LoadStatus::kNotOpened;
    LoadResult result{status, -1, 0, false, FileIdentity{0, 0, false}, errno};
    setLoaded(store, -1);
    return result;
  }
  LoadResult result = loadTrackTailFrom(file, store);
  const int error = errno;
  closeFile(file);
  result.source = source;
  if (result.status != LoadStatus::kLoaded) {
    result.error = error;
  }
  return result;
}

}  // namespace trb2asc
