/*
 * Tests exportAscFile on real files in temporary directories. loadStore puts a generated track
 * tail's data, less its kDataOffset header bytes, into the one global TrackStore; exportTo runs
 * the export on it with standard output captured and fails the test if anything was printed. Each
 * test then checks the status, lastRecord and what is left on disk: replacing, dropping every
 * point, refusing the input, the path length limit and outputs that cannot be made or written.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "test_support.h"
#include "track/asc_export.h"
#include "track/track_store.h"
#include "track_generator.h"

using trb2asc::exportAscFile;
using trb2asc::ExportResult;
using trb2asc::ExportStatus;
using trb2asc::FileIdentity;
using trb2asc::kDataOffset;
using trb2asc::kMaxPathLength;
using trb2asc::TrackStore;

namespace {

TrackStore gStore;

TrackStore& trackStore() {
  return gStore;
}

// known is false: there is no input identity for the export to protect.
const FileIdentity kNoInput{0, 0, false};

void loadStore(const std::string& fileBytes) {
  TrackStore& store = trackStore();
  // Zeroed whole so that no bytes of an earlier test's track lie past the new data.
  std::memset(store.bytes, 0, sizeof store.bytes);
  const std::string data = fileBytes.substr(kDataOffset);
  std::memcpy(store.bytes, data.data(), data.size());
  store.loadedBytes = static_cast<int32_t>(data.size());
}

// Exports the store to path; the export must print nothing, whatever happens.
ExportResult exportTo(const std::string& path, int32_t count, const FileIdentity& input = kNoInput,
                      const std::string& inputPath = "") {
  testing::internal::CaptureStdout();
  const ExportResult result = exportAscFile(path.c_str(), trackStore(), count,
                                            inputPath.empty() ? nullptr : inputPath.c_str(), input);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  return result;
}

FileIdentity identityOf(const std::string& path) {
  struct stat info;
  EXPECT_EQ(stat(path.c_str(), &info), 0);
  // The identity the export compares against: device and inode number from stat, marked known.
  return FileIdentity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino), true};
}

TEST(ExportAscFile, ReplacesAnExistingFile) {
  TempDir dir;
  const std::string out = dir.file("VexaTrackTail.asc");
  writeFile(out, std::string(5000, 'x'));
  loadStore(trackTailBytes(1, {{1.5, 2.5}, {-3.0, -4.0}}));
  const ExportResult result = exportTo(out, 1);
  EXPECT_EQ(result.status, ExportStatus::kWritten);
  EXPECT_EQ(result.lastRecord, 2);
  // Each point comes out second value first with six decimals, then its record number quoted and
  // CR LF: {1.5, 2.5} gives 2.500000 , 1.500000 , "1"; none of the 5000 bytes of x are left.
  EXPECT_EQ(readFile(out), "2.500000 , 1.500000 , \"1\"\r\n-4.000000 , -3.000000 , \"2\"\r\n");
}

TEST(ExportAscFile, CreatesAnEmptyFileWhenEveryRecordIsDropped) {
  TempDir dir;
  const std::string out = dir.file("dropped.asc");
  loadStore(trackTailBytes(2, {{400.0, 0.0}, {0.0, -360.0}, {1.0 / 0.0, 0.0}}));
  // All three points are out of range (400, -360, infinity) and dropped, yet lastRecord is 3: it
  // counts the records read, and the file is still made, empty.
  EXPECT_EQ(exportTo(out, 2).lastRecord, 3);
  bool exists = false;
  EXPECT_EQ(readFile(out, &exists), "");
  EXPECT_TRUE(exists);
}

TEST(ExportAscFile, LeavesTheInputFileUntouched) {
  TempDir dir;
  const std::string input = dir.file("ceTrackTail.trb");
  const std::string bytes = trackTailBytes(1, {{1.0, 2.0}});
  writeFile(input, bytes);
  loadStore(bytes);
  const ExportResult result = exportTo(input, 1, identityOf(input));
  EXPECT_EQ(result.status, ExportStatus::kIsInput);
  // Refused before any record is written, so lastRecord stays 0.
  EXPECT_EQ(result.lastRecord, 0);
  EXPECT_EQ(readFile(input), bytes);
}

// Another process renames a new file over the input between the load and the export: an
// output path that leads to the input's path (here a symbolic link) must not empty it.
TEST(ExportAscFile, LeavesAFileRenamedOverTheInputUntouched) {
  TempDir dir;
  const std::string input = dir.file("ceTrackTail.trb");
  const std::string bytes = trackTailBytes(1, {{1.0, 2.0}});
  writeFile(input, bytes);
  loadStore(bytes);
  const FileIdentity loaded = identityOf(input);
  writeFile(dir.file("fresh.trb"), "fresh track");
  ASSERT_EQ(std::rename(dir.file("fresh.trb").c_str(), input.c_str()), 0);
  const std::string alias = dir.file("alias.asc");
  ASSERT_EQ(symlink("ceTrackTail.trb", alias.c_str()), 0);
  // The loaded identity no longer matches the file at the path, so only the input path passed here
  // lets the export see that alias.asc leads to it.
  const ExportResult result = exportTo(alias, 1, loaded, input);
  EXPECT_EQ(result.status, ExportStatus::kIsInput);
  EXPECT_EQ(result.lastRecord, 0);
  EXPECT_EQ(readFile(input), "fresh track");
}

TEST(ExportAscFile, RefusesPathsLongerThanTheBufferWithoutCreatingAnything) {
  TempDir dir;
  loadStore(trackTailBytes(0, {{1.0, 2.0}}));
  const std::string prefix = dir.path + "/";
  // fits is exactly kMaxPathLength characters long and tooLong one more; the refused path must
  // leave neither itself nor a copy cut to the limit.
  const std::string fits = prefix + std::string(kMaxPathLength - prefix.size(), 'a');
  const std::string tooLong = prefix + std::string(kMaxPathLength + 1 - prefix.size(), 'b');
  EXPECT_EQ(exportTo(fits, 0).lastRecord, 1);
  EXPECT_TRUE(fileExists(fits));
  const ExportResult refused = exportTo(tooLong, 0);
  EXPECT_EQ(refused.status, ExportStatus::kNotCreatable);
  EXPECT_EQ(refused.lastRecord, 0);
  EXPECT_FALSE(fileExists(tooLong));
  EXPECT_FALSE(fileExists(tooLong.substr(0, kMaxPathLength)));
}

TEST(ExportAscFile, ReportsFilesThatCannotBeCreatedOrWritten) {
  TempDir dir;
  loadStore(trackTailBytes(0, {{1.0, 2.0}}));
  const struct {
    std::string path;
    ExportStatus status;
  } cases[] = {
      {dir.path, ExportStatus::kNotCreatable},
      {dir.file("missing/out.asc"), ExportStatus::kNotCreatable},
      {"/dev/full", ExportStatus::kWriteFailed},
  };
  for (const auto& c : cases) {
    const ExportResult result = exportTo(c.path, 0);
    EXPECT_EQ(result.lastRecord, 0) << c.path;
    EXPECT_EQ(result.status, c.status) << c.path;
  }
}

}  // namespace
