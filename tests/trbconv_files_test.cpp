// trbconv's bookkeeping on real files: the outputs -d wrote, told apart from files another
// program put in their place (also at a freed inode number), and the inputs an output may
// not name, found among many by binary search.
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/file.h"
#include "test_support.h"
#include "trbconv/written_outputs.h"

namespace {

using trb2asc::FileIdentity;
using trb2asc::identityOfPath;
using trb2asc::ProtectedInput;
using trb2asc::ProtectedInputs;

ino_t inodeOf(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

TEST(WrittenOutputs, KnowsItsOwnFilesAndNoOtherProgramsEvenAtAReusedNumber) {
  TempDir dir;
  trb2asc::startWrittenOutputs(4);
  const std::string a = dir.file("a.gpx");
  writeFile(a, "ours");
  trb2asc::noteWrittenOutput(a.c_str());
  EXPECT_TRUE(trb2asc::writtenByThisRun(a.c_str()));
  writeFile(dir.file("b.gpx"), "ours too, but not noted");
  EXPECT_FALSE(trb2asc::writtenByThisRun(dir.file("b.gpx").c_str()));
  EXPECT_FALSE(trb2asc::writtenByThisRun(dir.file("missing.gpx").c_str()));

  // Another program replaces a.gpx, and a new file takes the number it freed: neither is
  // this run's. File systems hand a freed number out again soon; try until one does.
  const ino_t ours = inodeOf(a);
  writeFile(dir.file("tmp"), "theirs");
  ASSERT_EQ(rename(dir.file("tmp").c_str(), a.c_str()), 0);
  EXPECT_FALSE(trb2asc::writtenByThisRun(a.c_str()));
  bool reused = false;
  for (int i = 0; i < 200 && !reused; ++i) {
    const std::string other = dir.file("c" + std::to_string(i) + ".gpx");
    writeFile(other, "ours");  // even the same size and content
    reused = inodeOf(other) == ours;
    EXPECT_FALSE(trb2asc::writtenByThisRun(other.c_str())) << other;
  }
  if (!reused) {
    GTEST_LOG_(INFO) << "this file system handed out no freed inode number again";
  }
}

TEST(WrittenOutputs, HoldsManyOutputsAndStartsAfresh) {
  TempDir dir;
  trb2asc::startWrittenOutputs(3000);
  for (int i = 0; i < 3000; ++i) {
    const std::string path = dir.file(std::to_string(i));
    writeFile(path, "x");
    trb2asc::noteWrittenOutput(path.c_str());
  }
  for (int i = 0; i < 3000; ++i) {
    EXPECT_TRUE(trb2asc::writtenByThisRun(dir.file(std::to_string(i)).c_str())) << i;
  }
  trb2asc::startWrittenOutputs(1);
  EXPECT_FALSE(trb2asc::writtenByThisRun(dir.file("0").c_str()));
}

// An output per input looks each one up among the inputs' sorted identities; the input
// being converted comes first, by path.
TEST(ProtectedInputs, FindsEverySortedIdentityAndNothingElse) {
  std::vector<ProtectedInput> items;
  items.push_back(ProtectedInput{"named.trb", FileIdentity{0, 0, false}});
  items.push_back(ProtectedInput{nullptr, FileIdentity{0, 0, false}});  // unknown: sorts first
  for (uint64_t volume = 1; volume <= 3; ++volume) {
    for (uint64_t index = 10; index < 1010; index += 3) {
      items.push_back(ProtectedInput{nullptr, FileIdentity{volume, index, true}});
    }
  }
  const ProtectedInputs inputs{items.data(), items.size(), items.size() - 1};
  for (size_t i = 2; i < items.size(); ++i) {
    EXPECT_TRUE(trb2asc::isProtectedFile(items[i].identity, inputs)) << i;
    const FileIdentity next{items[i].identity.volume, items[i].identity.index + 1, true};
    EXPECT_FALSE(trb2asc::isProtectedFile(next, inputs)) << i;
  }
  EXPECT_FALSE(trb2asc::isProtectedFile(FileIdentity{0, 0, false}, inputs));
  EXPECT_FALSE(trb2asc::isProtectedFile(FileIdentity{4, 10, true}, inputs));
  EXPECT_FALSE(trb2asc::isProtectedFile(FileIdentity{0, 10, true}, inputs));

  // The unsorted item is still found by the file its path names.
  TempDir dir;
  writeFile(dir.file("named.trb"), "x");
  ASSERT_EQ(chdir(dir.path.c_str()), 0);
  FileIdentity named;
  ASSERT_TRUE(identityOfPath("named.trb", &named));
  EXPECT_TRUE(trb2asc::isProtectedFile(named, inputs));
  ASSERT_EQ(chdir("/"), 0);
}

}  // namespace
