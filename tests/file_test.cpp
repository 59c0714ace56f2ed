// The output writer on real files (POSIX): what stays of the old file when a run fails
// or gives up, what the replacement keeps of it, which files it refuses, and what it
// writes in place.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "io/file.h"
#include "test_support.h"

using trb2asc::abandonOutputFile;
using trb2asc::commitOutputFile;
using trb2asc::FileIdentity;
using trb2asc::identityOfPath;
using trb2asc::kOutputPathCapacity;
using trb2asc::openOutputFile;
using trb2asc::OutputFile;
using trb2asc::OutputKind;
using trb2asc::OutputOpen;
using trb2asc::ProtectedInput;
using trb2asc::ProtectedInputs;
using trb2asc::removeTemporaryFilesOnSignals;
using trb2asc::writeOutputFile;

namespace {

const ProtectedInputs kNoInputs{nullptr, 0};

std::set<std::string> entriesOf(const std::string& dir) {
  std::set<std::string> names;
  DIR* stream = opendir(dir.c_str());
  EXPECT_NE(stream, nullptr) << dir;
  while (stream != nullptr) {
    const dirent* entry = readdir(stream);
    if (entry == nullptr) {
      closedir(stream);
      break;
    }
    const std::string name = entry->d_name;
    if (name != "." && name != "..") {
      names.insert(name);
    }
  }
  return names;
}

// True when `name` is a temporary file of `target`: ".target.XXXXXX".
bool isTemporaryOf(const std::string& name, const std::string& target) {
  const std::string stem = "." + target + ".";
  return name.size() == stem.size() + 6 && name.compare(0, stem.size(), stem) == 0;
}

mode_t modeOf(const std::string& path) {
  struct stat info;
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

ino_t inodeOf(const std::string& path) {
  struct stat info;
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_ino;
}

bool writeAndCommit(const std::string& path, const std::string& text,
                    const ProtectedInputs& inputs = kNoInputs) {
  OutputFile out;
  if (openOutputFile(path.c_str(), inputs, &out) != OutputOpen::kOpened) {
    return false;
  }
  writeOutputFile(&out, text.data(), text.size());
  return commitOutputFile(&out);
}

TEST(OutputFile, ReplacesTheTargetOnlyAtTheCommitAndKeepsItsPermissionBits) {
  TempDir dir;
  const std::string target = dir.file("out.asc");
  writeFile(target, "old lines\r\n");
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  const ino_t oldInode = inodeOf(target);

  OutputFile out;
  ASSERT_EQ(openOutputFile(target.c_str(), kNoInputs, &out), OutputOpen::kOpened);
  EXPECT_EQ(out.kind, OutputKind::kReplacement);
  ASSERT_TRUE(writeOutputFile(&out, "new\r\n", 5));
  // Written so far: a temporary file beside the target, which is as it was.
  const std::set<std::string> during = entriesOf(dir.path);
  ASSERT_EQ(during.size(), 2u);
  EXPECT_TRUE(isTemporaryOf(*during.begin(), "out.asc")) << *during.begin();
  EXPECT_EQ(readFile(target), "old lines\r\n");

  ASSERT_TRUE(commitOutputFile(&out));
  EXPECT_EQ(readFile(target), "new\r\n");
  EXPECT_EQ(modeOf(target), 0640u);
  EXPECT_NE(inodeOf(target), oldInode);
  EXPECT_EQ(entriesOf(dir.path), std::set<std::string>{"out.asc"});
}

TEST(OutputFile, NewTargetGetsTheModeOfAnOrdinaryCreate) {
  TempDir dir;
  for (const mode_t mask : {022, 077, 002}) {
    const mode_t previous = umask(mask);
    const std::string target = dir.file("new" + std::to_string(mask) + ".asc");
    const bool written = writeAndCommit(target, "x");
    umask(previous);
    ASSERT_TRUE(written);
    EXPECT_EQ(modeOf(target), 0666u & ~mask) << "umask " << mask;
  }
}

TEST(OutputFile, AbandonedOrFailedOutputKeepsTheOldFileAndLeavesNothingBehind) {
  TempDir dir;
  const std::string target = dir.file("out.asc");
  writeFile(target, "old lines\r\n");

  OutputFile out;
  ASSERT_EQ(openOutputFile(target.c_str(), kNoInputs, &out), OutputOpen::kOpened);
  ASSERT_TRUE(writeOutputFile(&out, "half a li", 9));
  abandonOutputFile(&out);
  EXPECT_EQ(readFile(target), "old lines\r\n");
  EXPECT_EQ(entriesOf(dir.path), std::set<std::string>{"out.asc"});

  // A file-size limit fails the write as a full disk would; the old file stays whole.
  ASSERT_EQ(openOutputFile(target.c_str(), kNoInputs, &out), OutputOpen::kOpened);
  struct sigaction ignore = {};
  struct sigaction previousAction = {};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &previousAction), 0);
  rlimit previousLimit;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previousLimit), 0);
  rlimit small = previousLimit;
  small.rlim_cur = 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string lines(100, 'x');
  const bool wrote = writeOutputFile(&out, lines.data(), lines.size());
  setrlimit(RLIMIT_FSIZE, &previousLimit);
  sigaction(SIGXFSZ, &previousAction, nullptr);
  EXPECT_FALSE(wrote);
  EXPECT_FALSE(writeOutputFile(&out, "more", 4)) << "nothing is written after a failure";
  EXPECT_FALSE(commitOutputFile(&out));
  EXPECT_EQ(out.error, EFBIG);
  EXPECT_EQ(readFile(target), "old lines\r\n");
  EXPECT_EQ(entriesOf(dir.path), std::set<std::string>{"out.asc"});
}

// A symbolic link at the output path stays; the file it leads to is replaced, and the
// temporary file is made beside that file, so that the rename stays in one directory.
TEST(OutputFile, FollowsSymbolicLinksToTheFileTheyName) {
  TempDir dir;
  ASSERT_EQ(mkdir(dir.file("sub").c_str(), 0755), 0);
  writeFile(dir.file("sub/real.asc"), "old");
  ASSERT_EQ(symlink("second.asc", dir.file("first.asc").c_str()), 0);
  ASSERT_EQ(symlink("sub/inner.asc", dir.file("second.asc").c_str()), 0);
  ASSERT_EQ(symlink("real.asc", dir.file("sub/inner.asc").c_str()), 0);  // relative to sub/
  ASSERT_EQ(symlink(dir.file("sub/made.asc").c_str(), dir.file("dangling.asc").c_str()), 0);

  OutputFile out;
  ASSERT_EQ(openOutputFile(dir.file("first.asc").c_str(), kNoInputs, &out), OutputOpen::kOpened);
  EXPECT_EQ(std::string(out.target), dir.file("sub/real.asc"));
  const std::set<std::string> during = entriesOf(dir.file("sub"));
  EXPECT_EQ(during.size(), 3u);
  EXPECT_EQ(during.count("real.asc"), 1u);
  ASSERT_TRUE(writeOutputFile(&out, "new", 3));
  ASSERT_TRUE(commitOutputFile(&out));
  EXPECT_EQ(readFile(dir.file("sub/real.asc")), "new");

  ASSERT_TRUE(writeAndCommit(dir.file("dangling.asc"), "made"));
  EXPECT_EQ(readFile(dir.file("sub/made.asc")), "made");
  EXPECT_EQ(entriesOf(dir.file("sub")),
            (std::set<std::string>{"real.asc", "inner.asc", "made.asc"}));
  for (const char* link : {"first.asc", "second.asc", "dangling.asc"}) {
    struct stat info;
    ASSERT_EQ(lstat(dir.file(link).c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << link << " is still a link";
  }
}

TEST(OutputFile, RefusesATargetAnotherRunHoldsBeforeMakingAnything) {
  TempDir dir;
  const std::string target = dir.file("out.asc");
  writeFile(target, "held");
  const int held = open(target.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  OutputFile out;
  EXPECT_EQ(openOutputFile(target.c_str(), kNoInputs, &out), OutputOpen::kFailed);
  EXPECT_EQ(out.error, EBUSY);
  EXPECT_EQ(entriesOf(dir.path), std::set<std::string>{"out.asc"});
  close(held);
  EXPECT_EQ(readFile(target), "held");
}

// Several inputs (trbconv converts many in one run): an output naming any of them, by
// identity or by what an input's path names now, is refused and nothing is made.
TEST(OutputFile, RefusesAnOutputNamingAnyInput) {
  TempDir dir;
  const char* const names[] = {"a.trb", "b.trb", "c.trb"};
  std::vector<ProtectedInput> items;
  for (const char* name : names) {
    writeFile(dir.file(name), name);
    FileIdentity identity;
    ASSERT_TRUE(identityOfPath(dir.file(name).c_str(), &identity));
    items.push_back({nullptr, identity});
  }
  const std::string cPath = dir.file("c.trb");
  items[2].path = cPath.c_str();
  const ProtectedInputs inputs{items.data(), items.size()};
  ASSERT_EQ(link(dir.file("b.trb").c_str(), dir.file("b-link.asc").c_str()), 0);
  ASSERT_EQ(symlink("a.trb", dir.file("a-link.asc").c_str()), 0);
  // A new file renamed over c.trb after it was read: still c's path.
  writeFile(dir.file("fresh"), "fresh");
  ASSERT_EQ(rename(dir.file("fresh").c_str(), cPath.c_str()), 0);
  ASSERT_EQ(symlink("c.trb", dir.file("c-link.asc").c_str()), 0);
  const std::set<std::string> before = entriesOf(dir.path);
  for (const char* output : {"a.trb", "./b.trb", "b-link.asc", "a-link.asc", "c-link.asc"}) {
    OutputFile out;
    EXPECT_EQ(openOutputFile(dir.file(output).c_str(), inputs, &out), OutputOpen::kIsProtected)
        << output;
  }
  EXPECT_EQ(entriesOf(dir.path), before);
  EXPECT_EQ(readFile(dir.file("a.trb")), "a.trb");
  EXPECT_EQ(readFile(dir.file("b.trb")), "b.trb");
  EXPECT_EQ(readFile(cPath), "fresh");
  EXPECT_TRUE(writeAndCommit(dir.file("other.asc"), "x", inputs));
}

// The input's last link goes away after the load (renamed over, or deleted); ext4 then
// gives its inode number to the next file made. A file the open made itself is never
// the input, whatever number it got.
TEST(OutputFile, NeverTakesAFileItMadeForTheInput) {
  TempDir dir;
  const std::string input = dir.file("in.trb");
  int reused = 0;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string output = dir.file("out.asc");
    unlink(output.c_str());
    writeFile(input, "track");
    FileIdentity loaded;
    ASSERT_TRUE(identityOfPath(input.c_str(), &loaded));
    if (round % 2 == 0) {
      writeFile(dir.file("fresh"), "fresh");
      ASSERT_EQ(rename(dir.file("fresh").c_str(), input.c_str()), 0);
    } else {
      ASSERT_EQ(unlink(input.c_str()), 0);
    }
    const ProtectedInput item{input.c_str(), loaded};
    ASSERT_TRUE(writeAndCommit(output, "lines", ProtectedInputs{&item, 1}));
    EXPECT_EQ(readFile(output), "lines");
    reused += inodeOf(output) == static_cast<ino_t>(loaded.index) ? 1 : 0;
  }
  RecordProperty("inode_reused", reused);
}

TEST(OutputFile, KeepsTheSystemReasonOfAFailure) {
  TempDir dir;
  const struct {
    std::string path;
    int error;
  } cases[] = {
      {dir.file("missing/out.asc"), ENOENT},
      {dir.path, EISDIR},
      {dir.file("out.asc/"), EISDIR},
      {std::string(kOutputPathCapacity + 10, 'p'), ENAMETOOLONG},
  };
  for (const auto& c : cases) {
    OutputFile out;
    EXPECT_EQ(openOutputFile(c.path.c_str(), kNoInputs, &out), OutputOpen::kFailed) << c.path;
    EXPECT_EQ(out.error, c.error) << c.path;
  }
  EXPECT_EQ(entriesOf(dir.path), std::set<std::string>{});
}

// Where no temporary file fits beside the target (here: its path would be too long), the
// target is written in place, as before; a file the run made there goes again on failure.
TEST(OutputFile, WritesInPlaceWhereNoTemporaryFileCanBeMade) {
  TempDir dir;
  std::string deep = dir.path;
  while (deep.size() + 250 < kOutputPathCapacity - 12) {
    deep += "/" + std::string(200, 'd');
    ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
  }
  const std::string target = deep + "/" + std::string(kOutputPathCapacity - 4 - deep.size(), 'o');
  ASSERT_LT(target.size(), kOutputPathCapacity);
  OutputFile out;
  ASSERT_EQ(openOutputFile(target.c_str(), kNoInputs, &out), OutputOpen::kOpened);
  EXPECT_EQ(out.kind, OutputKind::kCreatedInPlace);
  abandonOutputFile(&out);
  EXPECT_FALSE(fileExists(target)) << "the file made in place is removed again";

  writeFile(target, "old content, longer than the new");
  ASSERT_EQ(openOutputFile(target.c_str(), kNoInputs, &out), OutputOpen::kOpened);
  EXPECT_EQ(out.kind, OutputKind::kInPlace);
  ASSERT_TRUE(writeOutputFile(&out, "new", 3));
  ASSERT_TRUE(commitOutputFile(&out));
  EXPECT_EQ(readFile(target), "new");
  EXPECT_EQ(entriesOf(deep).size(), 1u);
}

TEST(OutputFile, WritesDevicesInPlace) {
  OutputFile out;
  ASSERT_EQ(openOutputFile("/dev/null", kNoInputs, &out), OutputOpen::kOpened);
  EXPECT_EQ(out.kind, OutputKind::kInPlace);
  EXPECT_TRUE(writeOutputFile(&out, "x", 1));
  EXPECT_TRUE(commitOutputFile(&out));

  ASSERT_EQ(openOutputFile("/dev/full", kNoInputs, &out), OutputOpen::kOpened);
  EXPECT_FALSE(writeOutputFile(&out, "x", 1));
  EXPECT_FALSE(commitOutputFile(&out));
  EXPECT_EQ(out.error, ENOSPC);
}

// As a shell redirection does, the open waits until a reader opens the FIFO.
TEST(OutputFile, WaitsForTheReaderOfAFifo) {
  TempDir dir;
  const std::string fifo = dir.file("out.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  std::string received;
  std::thread reader([&fifo, &received] {
    usleep(200 * 1000);
    received = readFile(fifo);
  });
  OutputFile out;
  const OutputOpen opened = openOutputFile(fifo.c_str(), kNoInputs, &out);
  if (opened == OutputOpen::kOpened) {
    EXPECT_EQ(out.kind, OutputKind::kInPlace);
    EXPECT_TRUE(writeOutputFile(&out, "lines", 5));
    EXPECT_TRUE(commitOutputFile(&out));
  } else {
    const int unblock = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);  // let the reader end
    close(unblock);
  }
  reader.join();
  EXPECT_EQ(opened, OutputOpen::kOpened);
  EXPECT_EQ(received, "lines");
}

// The caller's descriptors: one open for writing on the output's file is written through,
// at its position (an appended log keeps its content); one open only for reading is not.
TEST(OutputFile, WritesThroughACallerDescriptorThatWritesTheFile) {
  TempDir dir;
  const std::string log = dir.file("log.txt");
  writeFile(log, "old log\n");
  const int savedError = dup(STDERR_FILENO);
  const int appended = open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_GE(savedError, 0);
  ASSERT_GE(appended, 0);
  ASSERT_EQ(dup2(appended, STDERR_FILENO), STDERR_FILENO);
  OutputFile out;
  const OutputOpen opened = openOutputFile(log.c_str(), kNoInputs, &out);
  const OutputKind kind = out.kind;
  const bool written = opened == OutputOpen::kOpened && writeOutputFile(&out, "lines\n", 6) &&
                       commitOutputFile(&out);
  dup2(savedError, STDERR_FILENO);
  close(savedError);
  close(appended);
  EXPECT_EQ(opened, OutputOpen::kOpened);
  EXPECT_EQ(kind, OutputKind::kCallerStream);
  EXPECT_TRUE(written);
  EXPECT_EQ(readFile(log), "old log\nlines\n");

  const int savedInput = dup(STDIN_FILENO);
  const int readOnly = open(log.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(dup2(readOnly, STDIN_FILENO), STDIN_FILENO);
  const bool replaced = writeAndCommit(log, "replaced\n");
  dup2(savedInput, STDIN_FILENO);
  close(savedInput);
  close(readOnly);
  EXPECT_TRUE(replaced);
  EXPECT_EQ(readFile(log), "replaced\n");
}

// The text of a descriptor's link (/proc/self/fd/N, /dev/fd/N) to a deleted file is
// "PATH (deleted)": no path at all. Such an output is written through the descriptor when
// it is this process's and open for writing, and refused otherwise; no file is ever made
// under the link's text, even when a file of that name exists. Pipes and sockets behind
// such links are not regular files and are written as they are, or refused.
TEST(OutputFile, NeverTakesTheTextOfADescriptorLinkForAPath) {
  TempDir dir;
  const std::string gone = dir.file("gone.asc");
  writeFile(dir.file("gone.asc (deleted)"), "someone else's");
  for (const char* prefix : {"/proc/self/fd/", "/dev/fd/"}) {
    SCOPED_TRACE(prefix);
    writeFile(gone, "old");
    const int writable = open(gone.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writable, 0);
    ASSERT_EQ(unlink(gone.c_str()), 0);
    OutputFile out;
    const std::string link = prefix + std::to_string(writable);
    ASSERT_EQ(openOutputFile(link.c_str(), kNoInputs, &out), OutputOpen::kOpened);
    EXPECT_EQ(out.kind, OutputKind::kCallerStream);
    EXPECT_TRUE(writeOutputFile(&out, "new", 3));
    EXPECT_TRUE(commitOutputFile(&out));
    char content[8] = {};
    EXPECT_EQ(pread(writable, content, sizeof content, 0), 3);
    EXPECT_STREQ(content, "new");  // written at the descriptor's position, which was 0
    close(writable);

    writeFile(gone, "old");
    const int readOnly = open(gone.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(readOnly, 0);
    ASSERT_EQ(unlink(gone.c_str()), 0);
    const std::string readLink = prefix + std::to_string(readOnly);
    EXPECT_EQ(openOutputFile(readLink.c_str(), kNoInputs, &out), OutputOpen::kFailed);
    EXPECT_EQ(out.error, ENOENT);
    close(readOnly);
    EXPECT_EQ(entriesOf(dir.path), std::set<std::string>{"gone.asc (deleted)"});
    EXPECT_EQ(readFile(dir.file("gone.asc (deleted)")), "someone else's");
  }

  int ends[2];
  ASSERT_EQ(pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0);
  OutputFile out;
  ASSERT_EQ(openOutputFile(("/proc/self/fd/" + std::to_string(ends[1])).c_str(), kNoInputs, &out),
            OutputOpen::kOpened);
  EXPECT_TRUE(writeOutputFile(&out, "piped", 5));
  EXPECT_TRUE(commitOutputFile(&out));
  char piped[8] = {};
  EXPECT_EQ(read(ends[0], piped, sizeof piped), 5);
  EXPECT_STREQ(piped, "piped");
  close(ends[0]);
  close(ends[1]);

  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
  EXPECT_EQ(openOutputFile(("/dev/fd/" + std::to_string(pair[0])).c_str(), kNoInputs, &out),
            OutputOpen::kFailed);
  EXPECT_EQ(out.error, ENXIO);
  close(pair[0]);
  close(pair[1]);
  EXPECT_EQ(entriesOf(dir.path), std::set<std::string>{"gone.asc (deleted)"});
}

// /dev/fd/N of a file that has its name is replaced like any other output (the caller's
// standard descriptors aside).
TEST(OutputFile, ReplacesTheNamedFileBehindADescriptorLink) {
  TempDir dir;
  const std::string target = dir.file("named.asc");
  writeFile(target, "old");
  const int fd = open(target.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GT(fd, 2);  // not one of the standard descriptors
  OutputFile out;
  ASSERT_EQ(openOutputFile(("/dev/fd/" + std::to_string(fd)).c_str(), kNoInputs, &out),
            OutputOpen::kOpened);
  EXPECT_EQ(out.kind, OutputKind::kReplacement);
  EXPECT_EQ(std::string(out.target), target);
  ASSERT_TRUE(writeOutputFile(&out, "new", 3));
  ASSERT_TRUE(commitOutputFile(&out));
  close(fd);
  EXPECT_EQ(readFile(target), "new");
  EXPECT_EQ(entriesOf(dir.path), std::set<std::string>{"named.asc"});
}

// Every catchable signal whose default action ends the process removes the temporary
// file of an open output first, then ends the process as it would have; the old output
// stays whole. One the caller ignored stays ignored, one it handles stays its own. (The moment
// right after the file is made is covered end to end, under ptrace, in
// tests/output_signal_test.cpp.)
TEST(OutputFile, EveryEndingSignalRemovesTheTemporaryFile) {
  // The real-time signals' numbers are known only at run time; the highest is left out, as
  // qemu's user mode keeps it for itself (the aarch64 tests run under it).
  const int kSignals[] = {SIGHUP,  SIGINT,    SIGQUIT,   SIGUSR1,     SIGUSR2, SIGALRM,
                          SIGTERM, SIGXCPU,   SIGVTALRM, SIGPROF,     SIGSYS,  SIGPOLL,
                          SIGPWR,  SIGSTKFLT, SIGRTMIN,  SIGRTMIN + 5};
  TempDir dir;
  const std::string target = dir.file("out.asc");
  writeFile(target, "old");
  for (const int signalNumber : kSignals) {
    SCOPED_TRACE(signalNumber);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const rlimit noCore{0, 0};  // SIGQUIT, SIGXCPU and SIGSYS would dump one
      setrlimit(RLIMIT_CORE, &noCore);
      removeTemporaryFilesOnSignals();
      static OutputFile out;
      if (openOutputFile(target.c_str(), kNoInputs, &out) != OutputOpen::kOpened ||
          out.kind != OutputKind::kReplacement || !writeOutputFile(&out, "half", 4)) {
        _exit(3);
      }
      raise(signalNumber);
      _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << status;
    EXPECT_EQ(entriesOf(dir.path), std::set<std::string>{"out.asc"});
    EXPECT_EQ(readFile(target), "old");
  }

  // Ignored, or handled by the caller (as a fuzzer's timer handles SIGALRM): the run goes on.
  static volatile sig_atomic_t gHandled = 0;
  void (*const kCallerActions[])(int) = {SIG_IGN, [](int) { gHandled = 1; }};
  for (const auto callerAction : kCallerActions) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      signal(SIGUSR1, callerAction);
      signal(SIGALRM, callerAction);
      removeTemporaryFilesOnSignals();
      static OutputFile out;
      if (openOutputFile(target.c_str(), kNoInputs, &out) != OutputOpen::kOpened) {
        _exit(3);
      }
      raise(SIGUSR1);
      raise(SIGALRM);
      const bool handled = callerAction == SIG_IGN || gHandled == 1;
      _exit(handled && writeOutputFile(&out, "new", 3) && commitOutputFile(&out) ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(readFile(target), "new");
    EXPECT_EQ(entriesOf(dir.path), std::set<std::string>{"out.asc"});
    writeFile(target, "old");
  }
}

}  // namespace
