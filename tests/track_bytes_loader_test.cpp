// The loader from bytes must load what the file loader loads from a file of the same bytes.
#include <string.h>

#include <string>

#include <gtest/gtest.h>

#include "test_support.h"
#include "track/track_bytes_loader.h"
#include "track/track_loader.h"

using trb2asc::kDataOffset;
using trb2asc::kStoreBlockSize;
using trb2asc::kStoreCapacity;
using trb2asc::LoadResult;
using trb2asc::loadTrackTail;
using trb2asc::loadTrackTailFromBytes;
using trb2asc::TrackStore;

namespace {

// Both stores are kept for the whole test, so each load finds what the previous, longer load left
// in them.
TrackStore gFromFile;
TrackStore gFromBytes;

std::string patternBytes(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) {
    // A repeating pattern that is not constant, so a byte taken from the wrong offset shows in the
    // comparison.
    bytes[i] = static_cast<char>((i * 13 + 5) % 253);
  }
  return bytes;
}

TEST(LoadTrackTailFromBytes, LoadsWhatTheFileLoaderLoadsAtEveryEdge) {
  const size_t stored = static_cast<size_t>(kStoreCapacity);
  // Each size after a longer one, so that the zeroing of an earlier load is compared too.
  const size_t sizes[] = {kDataOffset + stored + 5000,
                          kDataOffset + stored + 1,
                          kDataOffset + stored,
                          kDataOffset + stored - 1,
                          kDataOffset + 48,
                          kDataOffset + 1,
                          kDataOffset,
                          kDataOffset - 1,
                          100,
                          0};
  TempDir dir;
  for (const size_t size : sizes) {
    SCOPED_TRACE(size);
    const std::string bytes = patternBytes(size);
    const std::string path = dir.file("t.trb");
    // The same path is rewritten for each size, so the file loader reads exactly these bytes.
    writeFile(path, bytes);
    const LoadResult file = loadTrackTail(path.c_str(), gFromFile);
    const LoadResult memory = loadTrackTailFromBytes(
        reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), gFromBytes);
    EXPECT_EQ(memory.status, file.status);
    EXPECT_EQ(memory.loadedBytes, file.loadedBytes);
    EXPECT_EQ(memory.overflow, file.overflow);
    EXPECT_EQ(memory.pointCount, file.pointCount);
    // Bytes loaded from memory have no file identity.
    EXPECT_FALSE(memory.source.known);
    EXPECT_EQ(gFromBytes.loadedBytes, gFromFile.loadedBytes);
    // The whole block is compared, including the part past the loaded bytes, which a load must
    // clear.
    EXPECT_EQ(memcmp(gFromBytes.bytes, gFromFile.bytes, kStoreBlockSize), 0);
  }
}

TEST(LoadTrackTailFromBytes, ClearsAStoreWhoseLastLoadFailed) {
  static TrackStore store;
  // Fills the store with non-zero bytes and sets loadedBytes to -1, as a failed earlier load would
  // leave it.
  memset(store.bytes, 0xAB, sizeof store.bytes);
  store.loadedBytes = -1;
  const std::string bytes = patternBytes(kDataOffset + 96);
  const LoadResult result = loadTrackTailFromBytes(
      reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), store);
  // Only the 96 bytes after kDataOffset are loaded.
  EXPECT_EQ(result.loadedBytes, 96);
  EXPECT_EQ(memcmp(store.bytes, bytes.data() + kDataOffset, 96), 0);
  // Every byte after the loaded ones must be zero.
  for (size_t i = 96; i < kStoreBlockSize; ++i) {
    ASSERT_EQ(store.bytes[i], 0) << i;
  }
}

}  // namespace
