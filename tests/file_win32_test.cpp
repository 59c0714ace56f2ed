// Windows file sharing of the track files: who may open the input and the output while
// the converter holds them, what happens to a file the converter cannot hold, and how an
// output replaces the old file only when it is complete.
#include <windows.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "io/file.h"

using trb2asc::abandonOutputFile;
using trb2asc::closeFile;
using trb2asc::commitOutputFile;
using trb2asc::FileIdentity;
using trb2asc::identityOfPath;
using trb2asc::InputOpen;
using trb2asc::openInputFile;
using trb2asc::openOutputFile;
using trb2asc::OutputFile;
using trb2asc::OutputKind;
using trb2asc::OutputOpen;
using trb2asc::ProtectedInput;
using trb2asc::ProtectedInputs;
using trb2asc::readFile;
using trb2asc::FileHandle;
using trb2asc::useUtf8Paths;
using trb2asc::writeOutputFile;
using trb2asc::writeFile;

namespace {

class FileWin32 : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH];
    // GetTempPathA returns 0 on failure. On success the path ends in a backslash, so the name can
    // be appended directly.
    ASSERT_NE(GetTempPathA(MAX_PATH, temp), 0u);
    // The process id keeps test runs in different processes from sharing a directory. Tests in one
    // process reuse the same name, and TearDown removes it between tests.
    dir_ = std::string(temp) + "trb2asc_file_" + std::to_string(GetCurrentProcessId());
    // An existing directory is accepted, so a directory that an earlier TearDown could not remove
    // does not stop the next test.
    ASSERT_TRUE(CreateDirectoryA(dir_.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  }

  // Deletes every path recorded in created_, whether or not it exists. A path that never became a
  // file simply fails to delete, and nothing checks the result.
  void TearDown() override {
    for (const std::string& file : created_) {
      // Attributes are reset first because DeleteFileA refuses a read-only file, and tests below
      // mark files read-only or hidden.
      SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileA(file.c_str());
    }
    // RemoveDirectoryA only removes an empty directory, so any unrecorded leftover keeps it in
    // place.
    RemoveDirectoryA(dir_.c_str());
  }

  // The names in the test's directory.
  std::vector<std::string> entries() {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    // The pattern "\\*" lists every entry. If the search cannot start, the result is an empty
    // list.
    const HANDLE search = FindFirstFileA((dir_ + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
      return names;
    }
    do {
      const std::string name = found.cFileName;
      // The directory's own pseudo-entries are skipped, so an empty directory yields an empty
      // vector.
      if (name != "." && name != "..") {
        names.push_back(name);
      }
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
  }

  std::string makeFile(const char* name, const std::string& content) {
    const std::string path = dir_ + "\\" + name;
    // CREATE_ALWAYS truncates any existing file of that name, and share mode 0 is harmless because
    // the handle is closed right away.
    const HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(h, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    WriteFile(h, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    CloseHandle(h);
    // Recorded for deletion in TearDown.
    created_.push_back(path);
    return path;
  }

  std::string pathOf(const char* name) {
    // Only records the name for cleanup and creates nothing. Files the layer makes under this name
    // are still removed afterwards.
    created_.push_back(dir_ + "\\" + name);
    return created_.back();
  }

  std::string dir_;
  std::vector<std::string> created_;
};

// Another process's open of path, with the access and sharing it asks for.
HANDLE openOther(const std::string& path, DWORD access, DWORD share) {
  // OPEN_EXISTING makes a missing path fail instead of creating a file. The caller's share mode
  // decides which of the layer's handles it can coexist with.
  return CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
}

std::string contentOf(const std::string& path) {
  // Read and write sharing let this open succeed beside handles that share reading, for example
  // after the layer has closed its own. If the open fails, the loop never runs and the result is
  // empty.
  const HANDLE h = openOther(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
  std::string content;
  char buffer[256];
  DWORD got = 0;
  // Stops when ReadFile reports 0 bytes, which is the end of the file, or when it fails.
  while (h != INVALID_HANDLE_VALUE && ReadFile(h, buffer, sizeof buffer, &got, nullptr) &&
         got > 0) {
    content.append(buffer, got);
  }
  CloseHandle(h);
  return content;
}

// Asking for every kind of sharing means a refusal can only come from the share mode of a handle
// already open.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// An empty list: no input to protect from being overwritten.
const ProtectedInputs kNoInputs{nullptr, 0};

TEST_F(FileWin32, InputLetsOthersReadButNotWrite) {
  const std::string path = makeFile("in.trb", "track bytes");
  FileHandle file;
  FileIdentity identity;
  ASSERT_EQ(openInputFile(path.c_str(), &file, &identity), InputOpen::kOpened);
  EXPECT_TRUE(identity.known);

  const HANDLE reader = openOther(path, GENERIC_READ, kShareAll);
  EXPECT_NE(reader, INVALID_HANDLE_VALUE);
  CloseHandle(reader);
  const HANDLE writer = openOther(path, GENERIC_WRITE, kShareAll);
  // The holder shares reading but not writing, so a writer is refused with a sharing violation
  // even though it offers full sharing itself.
  EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  CloseHandle(writer);

  char buffer[64];
  // "track bytes" is 11 bytes. The second read returns 0 at the end of the file.
  EXPECT_EQ(readFile(file, buffer, sizeof buffer), 11);
  EXPECT_EQ(readFile(file, buffer, sizeof buffer), 0);
  EXPECT_TRUE(closeFile(file));
}

TEST_F(FileWin32, InputHeldForWritingIsNotOpened) {
  const std::string path = makeFile("in.trb", "track bytes");
  FileHandle file;
  FileIdentity identity;

  const HANDLE writer = openOther(path, GENERIC_WRITE, kShareAll);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  // The layer's open denies write sharing. That clashes with an existing handle that already has
  // write access, so the file is reported as in use instead of being read while it changes.
  EXPECT_EQ(openInputFile(path.c_str(), &file, &identity), InputOpen::kInUse);
  CloseHandle(writer);

  // This handle shares only reading, and the layer asks only for read access, so both opens can
  // stand together.
  const HANDLE reader = openOther(path, GENERIC_READ, FILE_SHARE_READ);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  ASSERT_EQ(openInputFile(path.c_str(), &file, &identity), InputOpen::kOpened)
      << "a reader does not stand in the way";
  closeFile(file);
  CloseHandle(reader);
}

TEST_F(FileWin32, InputMustBeAnExistingFileOnDisk) {
  FileHandle file;
  FileIdentity identity;
  // Three outcomes: a missing path is kFailed, while a directory and the device "NUL" are
  // kNotRegular.
  EXPECT_EQ(openInputFile(pathOf("missing.trb").c_str(), &file, &identity), InputOpen::kFailed);
  EXPECT_EQ(openInputFile(dir_.c_str(), &file, &identity), InputOpen::kNotRegular);
  EXPECT_EQ(openInputFile("NUL", &file, &identity), InputOpen::kNotRegular);
}

TEST_F(FileWin32, OutputHeldByAnotherIsLeftWhole) {
  const std::string path = makeFile("out.asc", "earlier lines\r\n");
  OutputFile out;
  const HANDLE other = openOther(path, GENERIC_READ, kShareAll);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  // Even a reader sharing everything blocks the output, because the layer must hold the file
  // alone. The refusal is reported as EBUSY, and no temporary file is left behind.
  EXPECT_EQ(openOutputFile(path.c_str(), kNoInputs, &out), OutputOpen::kFailed);
  EXPECT_EQ(out.error, EBUSY);
  CloseHandle(other);
  EXPECT_EQ(contentOf(path), "earlier lines\r\n");
  EXPECT_EQ(entries(), std::vector<std::string>{"out.asc"});
}

// While the new lines are written, the old file is held alone and keeps its content; the
// commit puts the new file in its place, keeping its attributes.
TEST_F(FileWin32, OutputIsHeldAloneAndReplacedAtTheCommit) {
  const std::string existing = makeFile("out.asc", "earlier lines, longer than the new ones\r\n");
  ASSERT_TRUE(SetFileAttributesA(existing.c_str(), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN));
  ASSERT_NE(GetFileAttributesA(existing.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
  const std::string created = pathOf("new.asc");
  // The first round replaces an existing file and the second round creates a new one. Both go
  // through a temporary file.
  for (const std::string& path : {existing, created}) {
    OutputFile out;
    ASSERT_EQ(openOutputFile(path.c_str(), kNoInputs, &out), OutputOpen::kOpened);
    EXPECT_EQ(out.kind, OutputKind::kReplacement);
    // Recorded so that a temporary left by a failed commit is still deleted.
    created_.push_back(out.temporary);
    const HANDLE reader = openOther(path, GENERIC_READ, kShareAll);
    EXPECT_EQ(reader, INVALID_HANDLE_VALUE) << path;
    CloseHandle(reader);
    // `1 , 2 , "1"\r\n` counts 13 bytes.
    EXPECT_TRUE(writeOutputFile(&out, "1 , 2 , \"1\"\r\n", 13));
    // In the second round the two entries are out.asc and the temporary, so new.asc itself only
    // appears at the commit.
    EXPECT_EQ(entries().size(), 2u) << "the temporary file beside the target";
    EXPECT_TRUE(commitOutputFile(&out));
    // The new content is shorter than the old, so equality shows the file was replaced, not
    // overwritten in place.
    EXPECT_EQ(contentOf(path), "1 , 2 , \"1\"\r\n") << path;
  }
  EXPECT_NE(GetFileAttributesA(existing.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
  // Only out.asc and new.asc remain.
  EXPECT_EQ(entries().size(), 2u) << "no temporary file left";
}

// The program's usual case: a name relative to the current directory.
TEST_F(FileWin32, OutputNamedRelativelyIsReplaced) {
  makeFile("rel.asc", "earlier lines\r\n");
  char previous[MAX_PATH];
  ASSERT_NE(GetCurrentDirectoryA(MAX_PATH, previous), 0u);
  // The current directory is restored, and the error captured, before any EXPECT. An ASSERT after
  // this point would return with the process still in the test directory.
  ASSERT_TRUE(SetCurrentDirectoryA(dir_.c_str()));
  OutputFile out;
  const OutputOpen opened = openOutputFile("rel.asc", kNoInputs, &out);
  // Short-circuiting means writing and committing only happen after a successful open.
  const bool written = opened == OutputOpen::kOpened && writeOutputFile(&out, "new\r\n", 5) &&
                       commitOutputFile(&out);
  const int error = out.error;
  SetCurrentDirectoryA(previous);
  EXPECT_TRUE(written) << "error " << error;
  EXPECT_EQ(contentOf(dir_ + "\\rel.asc"), "new\r\n");
  // A single entry shows the temporary was made and renamed inside the current directory too.
  EXPECT_EQ(entries(), std::vector<std::string>{"rel.asc"});
}

TEST_F(FileWin32, AbandonedOrFailedOutputKeepsTheOldFile) {
  const std::string path = makeFile("out.asc", "earlier lines\r\n");
  OutputFile out;
  ASSERT_EQ(openOutputFile(path.c_str(), kNoInputs, &out), OutputOpen::kOpened);
  created_.push_back(out.temporary);
  EXPECT_TRUE(writeOutputFile(&out, "half a li", 9));
  // Abandoning drops the half line. The old content stays, and the temporary is removed.
  abandonOutputFile(&out);
  EXPECT_EQ(contentOf(path), "earlier lines\r\n");
  EXPECT_EQ(entries(), std::vector<std::string>{"out.asc"});

  ASSERT_EQ(openOutputFile(path.c_str(), kNoInputs, &out), OutputOpen::kOpened);
  created_.push_back(out.temporary);
  // Setting the flag by hand makes the commit refuse. It returns false and keeps the error it was
  // given, not one of its own.
  out.failed = true;  // as a failed write leaves it
  out.error = ENOSPC;
  EXPECT_FALSE(commitOutputFile(&out));
  EXPECT_EQ(out.error, ENOSPC);
  EXPECT_EQ(contentOf(path), "earlier lines\r\n");
  EXPECT_EQ(entries(), std::vector<std::string>{"out.asc"});
}

TEST_F(FileWin32, OutputNamingTheInputIsLeftUntouched) {
  const std::string path = makeFile("ceTrackTail.trb", "track bytes");
  FileHandle file;
  FileIdentity identity;
  ASSERT_EQ(openInputFile(path.c_str(), &file, &identity), InputOpen::kOpened);
  closeFile(file);
  // No path is given, so only the file's identity marks it as the input.
  const ProtectedInput input{nullptr, identity};

  const std::string link = pathOf("link.trb");
  ASSERT_TRUE(CreateHardLinkA(link.c_str(), path.c_str(), nullptr));
  // A hard link and a spelling with a "." component and different case all name the same file.
  // Each is caught by identity, not by comparing text.
  const std::string otherSpelling = dir_ + "\\.\\CETRACKTAIL.TRB";
  for (const std::string& name : {path, otherSpelling, link}) {
    OutputFile out;
    EXPECT_EQ(openOutputFile(name.c_str(), ProtectedInputs{&input, 1}, &out),
              OutputOpen::kIsProtected)
        << name;
  }
  EXPECT_EQ(contentOf(path), "track bytes");
  // The input and its link; no temporary file was made.
  EXPECT_EQ(entries().size(), 2u);
}

// A read-only input is still named as the input, not as a file that cannot be opened;
// and a file another program moved over the input's path after the load is the input too.
TEST_F(FileWin32, OutputNamingTheInputPathIsLeftUntouched) {
  const std::string path = makeFile("ceTrackTail.trb", "track bytes");
  FileHandle file;
  FileIdentity loaded;
  ASSERT_EQ(openInputFile(path.c_str(), &file, &loaded), InputOpen::kOpened);
  closeFile(file);
  const ProtectedInput input{path.c_str(), loaded};
  const ProtectedInputs inputs{&input, 1};
  OutputFile out;

  // The file is read-only, yet the result is kIsProtected rather than a failure to open. The
  // attribute is reset before the move below.
  ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(openOutputFile(path.c_str(), inputs, &out), OutputOpen::kIsProtected);
  ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL));

  const std::string fresh = makeFile("fresh.trb", "fresh track");
  // The file now at the path has a different identity from the loaded one, yet the path alone
  // still marks it as the input.
  ASSERT_TRUE(MoveFileExA(fresh.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(openOutputFile(path.c_str(), inputs, &out), OutputOpen::kIsProtected);
  EXPECT_EQ(contentOf(path), "fresh track");
}

TEST_F(FileWin32, OutputToADeviceIsWrittenAsItIs) {
  OutputFile out;
  ASSERT_EQ(openOutputFile("NUL", kNoInputs, &out), OutputOpen::kOpened);
  // A device is written directly, with no temporary file, and its commit still succeeds.
  EXPECT_EQ(out.kind, OutputKind::kInPlace);
  EXPECT_TRUE(writeOutputFile(&out, "line\r\n", 6));
  EXPECT_TRUE(commitOutputFile(&out));
}

// The file the caller's standard error writes to (`2>> log`): written through that
// handle at its position, so the log keeps what it held.
TEST_F(FileWin32, OutputThatIsTheCallersStandardErrorFileIsAppendedThroughIt) {
  const std::string log = makeFile("errors.log", "old log\r\n");
  // FILE_APPEND_DATA makes every write through this handle land at the end of the file.
  const HANDLE appended =
      CreateFileA(log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(appended, INVALID_HANDLE_VALUE);
  const HANDLE standardError = GetStdHandle(STD_ERROR_HANDLE);
  // With this handle installed as standard error, the layer finds the output path is the same file
  // and writes through the handle instead of replacing the file.
  ASSERT_TRUE(SetStdHandle(STD_ERROR_HANDLE, appended));
  OutputFile out;
  const OutputOpen opened = openOutputFile(log.c_str(), kNoInputs, &out);
  // The kind is copied before standard error is restored, and the handle is closed only after that
  // restore.
  const OutputKind kind = out.kind;
  const bool written = opened == OutputOpen::kOpened && writeOutputFile(&out, "lines\r\n", 7) &&
                       commitOutputFile(&out);
  SetStdHandle(STD_ERROR_HANDLE, standardError);
  CloseHandle(appended);
  EXPECT_EQ(opened, OutputOpen::kOpened);
  EXPECT_EQ(kind, OutputKind::kCallerStream);
  EXPECT_TRUE(written);
  // The log keeps its old line, with the new one after it.
  EXPECT_EQ(contentOf(log), "old log\r\nlines\r\n");
}

// A pipe's ends as the layer sees them: the writer gone is the end of the input; the
// reader gone is EPIPE, which trbconv takes as "the reader went away".
TEST_F(FileWin32, PipesEndAsOnPosix) {
  HANDLE readEnd;
  HANDLE writeEnd;
  ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 0));
  // A Windows handle becomes a FileHandle through its value cast to intptr_t.
  ASSERT_TRUE(writeFile(FileHandle{reinterpret_cast<intptr_t>(writeEnd)}, "abc", 3));
  CloseHandle(writeEnd);
  char buffer[8];
  const FileHandle reader{reinterpret_cast<intptr_t>(readEnd)};
  EXPECT_EQ(readFile(reader, buffer, sizeof buffer), 3);
  // Once the write end is closed, reading yields 0, the same as the end of a file.
  EXPECT_EQ(readFile(reader, buffer, sizeof buffer), 0);
  CloseHandle(readEnd);

  ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 0));
  CloseHandle(readEnd);
  // errno is cleared so that EPIPE can only come from this writeFile.
  errno = 0;
  EXPECT_FALSE(writeFile(FileHandle{reinterpret_cast<intptr_t>(writeEnd)}, "abc", 3));
  EXPECT_EQ(errno, EPIPE);
  CloseHandle(writeEnd);
}

// The wide form of a UTF-8 path, for the checks made around the layer.
std::wstring wideOf(const std::string& utf8) {
  // A UTF-8 sequence of n bytes never needs more than n UTF-16 units, so size + 1 holds the text
  // and its terminator.
  std::wstring wide(utf8.size() + 1, L'\0');
  const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.c_str(), -1, &wide[0],
                                         static_cast<int>(wide.size()));
  // With -1 as the length, the count includes the terminator, which is dropped here. A failed
  // conversion yields an empty string.
  wide.resize(length > 0 ? static_cast<size_t>(length - 1) : 0);
  return wide;
}

// Last, as the switch holds for the rest of the process (the paths above are ASCII, the
// same in either encoding). Names no ANSI code page holds at once: Latin, CJK, and a
// character outside the Basic Multilingual Plane (a surrogate pair in UTF-16).
TEST_F(FileWin32, Utf8PathsNameAnyFile) {
  useUtf8Paths();
  // The literal is split so that "d", a hex digit, is not taken into the preceding \xBC escape.
  const std::string name =
      "Z\xC3\xBCrich-S\xC3\xBC"
      "d \xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x9A\xB2";
  const std::string output = dir_ + "\\" + name + ".asc";
  for (int round = 0; round < 2; ++round) {  // created, then replaced
    OutputFile out;
    ASSERT_EQ(openOutputFile(output.c_str(), kNoInputs, &out), OutputOpen::kOpened);
    EXPECT_EQ(out.kind, OutputKind::kReplacement);
    const std::string target = out.target;
    // The target keeps the name in UTF-8 form, followed by the 4 bytes of ".asc".
    ASSERT_GE(target.size(), name.size() + 4);
    EXPECT_EQ(target.substr(target.size() - name.size() - 4), name + ".asc");
    // The temporary's name holds the target's name between dots.
    EXPECT_NE(std::string(out.temporary).find("." + name + ".asc."), std::string::npos);
    EXPECT_TRUE(writeOutputFile(&out, round == 0 ? "first\r\n" : "again\r\n", 7));
    ASSERT_TRUE(commitOutputFile(&out)) << "error " << out.error;
  }
  // Opening by the wide name shows the file was created under its real UTF-16 name.
  const HANDLE check = CreateFileW(wideOf(output).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(check, INVALID_HANDLE_VALUE) << "the file under its own name";
  CloseHandle(check);

  FileHandle file;
  FileIdentity identity;
  ASSERT_EQ(openInputFile(output.c_str(), &file, &identity), InputOpen::kOpened);
  char buffer[16];
  // Seven bytes from the second round, which replaced the first.
  EXPECT_EQ(readFile(file, buffer, sizeof buffer), 7);
  EXPECT_EQ(std::string(buffer, 7), "again\r\n");
  closeFile(file);
  FileIdentity named;
  EXPECT_TRUE(identityOfPath(output.c_str(), &named));
  // The identity read from the path matches the identity from the open handle.
  EXPECT_TRUE(trb2asc::sameFile(named, identity));
  const ProtectedInput input{output.c_str(), identity};
  OutputFile out;
  EXPECT_EQ(openOutputFile(output.c_str(), ProtectedInputs{&input, 1}, &out),
            OutputOpen::kIsProtected);
  // Only the output file is left; no temporary remains.
  EXPECT_EQ(entries().size(), 1u) << "no temporary file left";
  EXPECT_TRUE(DeleteFileW(wideOf(output).c_str()));

  // Refused, never cut or altered: invalid UTF-8 and a path too long for the record.
  const std::string invalid = dir_ + "\\bad\xFF.asc";
  // The directory prefix plus kOutputPathCapacity characters is longer than the capacity.
  const std::string tooLong = dir_ + "\\" + std::string(trb2asc::kOutputPathCapacity, 'p');
  const struct {
    const std::string& path;
    int error;
  } kRefused[] = {{invalid, EILSEQ}, {tooLong, ENAMETOOLONG}};
  for (const auto& refused : kRefused) {
    EXPECT_EQ(openOutputFile(refused.path.c_str(), kNoInputs, &out), OutputOpen::kFailed);
    EXPECT_EQ(out.error, refused.error);
    // errno is cleared so that the expected code can only come from openInputFile.
    errno = 0;
    EXPECT_EQ(openInputFile(refused.path.c_str(), &file, &identity), InputOpen::kFailed);
    EXPECT_EQ(errno, refused.error);
  }
  EXPECT_TRUE(entries().empty());
}

}  // namespace
