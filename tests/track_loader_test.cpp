/*
 * Tests loadTrackTail against files written into a temporary directory: it copies the bytes after
 * the header and its 32-bit point count into a TrackStore, reports status, count, copied length
 * and overflow in a LoadResult, and prints nothing. Most tests load through loadBytes, which
 * writes the file, captures standard output during the load and returns the result. All loads fill
 * the same global store, so a later load sees whatever an earlier one left there.
 */
#include <errno.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "test_support.h"
#include "track/track_loader.h"
#include "track/track_store.h"

using trb2asc::kDataOffset;
using trb2asc::kHeaderSize;
using trb2asc::LoadResult;
using trb2asc::LoadStatus;
using trb2asc::loadTrackTail;
using trb2asc::TrackStore;

namespace {

// One store serves the whole file, which lets LeavesNothingOfALongerEarlierFileInTheStore check
// whether a shorter or failed load clears what a longer one left behind.
TrackStore gStore;

TrackStore& trackStore() {
  return gStore;
}

// Loads `bytes` as the track-tail file and returns what the loader reported.
LoadResult loadBytes(const std::string& bytes, std::string* console = nullptr) {
  // The file name is fixed, so each call gets its own directory to keep loads from meeting each
  // other's files.
  TempDir dir;
  const std::string path = dir.file("ceTrackTail.trb");
  writeFile(path, bytes);
  // Standard output is captured around the load so tests can assert that the loader printed
  // nothing; the text is handed back only when console is given.
  testing::internal::CaptureStdout();
  const LoadResult result = loadTrackTail(path.c_str(), trackStore());
  const std::string printed = testing::internal::GetCapturedStdout();
  if (console != nullptr) {
    *console = printed;
  }
  return result;
}

// Builds kHeaderSize filler bytes followed by the count as four little-endian bytes of its two's
// complement, so 42 gives 2A 00 00 00 and -1 gives FF FF FF FF.
std::string header(int32_t count) {
  std::string bytes(kHeaderSize, 'h');
  for (int i = 0; i < 4; ++i) {
    bytes.push_back(static_cast<char>((static_cast<uint32_t>(count) >> (8 * i)) & 0xFF));
  }
  return bytes;
}

// Byte i is (i*7+3) mod 251, so bytes 0, 1 and 2 are 3, 10 and 17; neighbours differ, and a copy
// that starts a few bytes off fails memcmp.
std::string pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) {
    bytes[i] = static_cast<char>((i * 7 + 3) % 251);
  }
  return bytes;
}

TEST(LoadTrackTail, CopiesTheDataPartSilentlyUpToTheStoreCapacity) {
  const struct {
    std::size_t fileSize;
    int32_t loadedBytes;
  } cases[] = {{0, 0}, {203, 0}, {204, 0}, {205, 1}, {204 + 65534, 65534}, {204 + 65535, 65535}};
  for (const auto& c : cases) {
    // Truncating after the concatenation also cuts the header itself for sizes under its length,
    // so the count may be only partly present.
    const std::string file = (header(42) + pattern(c.fileSize)).substr(0, c.fileSize);
    std::string console;
    const LoadResult result = loadBytes(file, &console);
    EXPECT_EQ(result.status, LoadStatus::kLoaded);
    EXPECT_FALSE(result.overflow);
    EXPECT_EQ(result.loadedBytes, c.loadedBytes) << "file of " << c.fileSize << " bytes";
    EXPECT_EQ(trackStore().loadedBytes, c.loadedBytes);
    EXPECT_EQ(console, "");
    if (c.loadedBytes > 0) {
      EXPECT_EQ(result.pointCount, 42);
      EXPECT_EQ(std::memcmp(trackStore().bytes, file.data() + kDataOffset,
                            static_cast<std::size_t>(c.loadedBytes)),
                0);
      // Index loadedBytes is the first byte past the copy; in the 65535 case this shows that the
      // store holds at least 65536 bytes.
      EXPECT_EQ(trackStore().bytes[c.loadedBytes], 0) << "bytes past the file stay zero";
    }
  }
}

TEST(LoadTrackTail, ReportsBytesLeftBeyondTheStoreAndKeepsTheFirst65535) {
  // One byte over the capacity and far over it must both set overflow and keep exactly 65535
  // bytes.
  for (const std::size_t extra : {std::size_t{1}, std::size_t{70000}}) {
    const std::string file = header(9) + pattern(65535 + extra);
    std::string console;
    const LoadResult result = loadBytes(file, &console);
    EXPECT_EQ(console, "") << "the caller reports the overflow and pauses";
    EXPECT_EQ(result.status, LoadStatus::kLoaded);
    EXPECT_TRUE(result.overflow);
    EXPECT_EQ(result.loadedBytes, 65535);
    EXPECT_EQ(std::memcmp(trackStore().bytes, file.data() + kDataOffset, 65535), 0);
    EXPECT_EQ(trackStore().bytes[65535], 0);
  }
}

TEST(LoadTrackTail, LeavesNothingOfALongerEarlierFileInTheStore) {
  loadBytes(header(3) + pattern(5000));
  // 100 bytes of 0x01 follow a 5000-byte load, so bytes 100 to 4999 would still hold pattern bytes
  // unless the load clears them.
  const LoadResult shorter = loadBytes(header(3) + std::string(100, '\x01'));
  EXPECT_EQ(shorter.loadedBytes, 100);
  for (std::size_t i = 100; i < sizeof trackStore().bytes; ++i) {
    ASSERT_EQ(trackStore().bytes[i], 0) << "store byte " << i;
  }
  loadBytes(header(3) + pattern(5000));
  // A load whose read fails must also clear the whole store and report -1.
  EXPECT_EQ(loadTrackTail("/proc/self/mem", trackStore()).loadedBytes, -1);
  for (std::size_t i = 0; i < sizeof trackStore().bytes; ++i) {
    ASSERT_EQ(trackStore().bytes[i], 0) << "store byte " << i << " after a failed load";
  }
}

TEST(LoadTrackTail, ReadsTheCountAsSignedLittleEndian) {
  // INT32_MIN is written as 00 00 00 80 and 0x01020304 as 04 03 02 01; the trailing "x" gives each
  // load one data byte.
  const struct { int32_t count; } cases[] = {{-1}, {INT32_MIN}, {INT32_MAX}, {0x01020304}};
  for (const auto& c : cases) {
    EXPECT_EQ(loadBytes(header(c.count) + "x").pointCount, c.count);
  }
  // A header of zeros instead of 'h' filler shows that the header's content has no bearing on the
  // count.
  std::string raw(kHeaderSize, '\0');
  raw += "\xFF\xFF\xFF\xFF";
  raw += "x";
  EXPECT_EQ(loadBytes(raw).pointCount, -1);
}

TEST(LoadTrackTail, ReportsAnInputThatCannotBeOpened) {
  TempDir dir;
  const struct {
    std::string path;
    LoadStatus status;
  } cases[] = {{dir.file("missing.trb"), LoadStatus::kNotOpened},
               {dir.path, LoadStatus::kNotRegular},
               {"/dev/null", LoadStatus::kNotRegular}};
  for (const auto& c : cases) {
    testing::internal::CaptureStdout();
    const LoadResult result = loadTrackTail(c.path.c_str(), trackStore());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(result.status, c.status) << c.path;
    EXPECT_EQ(result.loadedBytes, -1);
    EXPECT_EQ(trackStore().loadedBytes, -1);
  }
}

TEST(LoadTrackTail, ReportsAReadError) {
  // Reading a process's own memory at offset 0 fails with an I/O error.
  testing::internal::CaptureStdout();
  const LoadResult result = loadTrackTail("/proc/self/mem", trackStore());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(result.status, LoadStatus::kReadFailed);
  // The LoadResult carries the errno of the failed read.
  EXPECT_EQ(result.error, EIO);
  EXPECT_EQ(result.loadedBytes, -1);
}

}  // namespace
