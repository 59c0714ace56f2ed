// trbconv stopped by a signal at each system call from the making of its temporary file
// to the commit, under ptrace: every catchable signal whose default action ends the
// process must leave no `.NAME.XXXXXX` behind and the old output whole or the new one
// complete; a signal the caller ignored must not end the run.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "test_support.h"
#include "track_generator.h"

namespace {

const int kEndingSignals[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGTERM,
                              SIGXCPU, SIGVTALRM, SIGPROF, SIGSYS,  SIGPOLL, SIGPWR,  SIGSTKFLT};
constexpr int kMaxCallsAfterCreate = 60;  // the writes, the close and the rename come first

std::set<std::string> entriesOf(const std::string& dir) {
  std::set<std::string> names;
  DIR* stream = opendir(dir.c_str());
  for (const dirent* entry; stream != nullptr && (entry = readdir(stream)) != nullptr;) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") {
      names.insert(name);
    }
  }
  if (stream != nullptr) {
    closedir(stream);
  }
  return names;
}

const std::set<std::string> kInputAndOutput{"in.trb", "out.gpx"};

bool createsAFile(const SystemCallEntry& call) {
#ifdef SYS_open
  if (call.number == SYS_open && (call.args[1] & O_CREAT) != 0) {
    return true;
  }
#endif
  return call.number == SYS_openat && (call.args[2] & O_CREAT) != 0;
}

// The run with a signal sent as it enters the `after`-th system call from its first
// create of a file (0: the create itself, whose return then meets the signal).
TracedRun signalledRun(const TempDir& dir, int signalNumber, int after) {
  int sinceCreate = -1;
  return runTraced(
      TRBCONV_BINARY, {"-o", "out.gpx", "in.trb"}, dir.path,
      [&sinceCreate, after](const SystemCallEntry& call) {
        if (sinceCreate < 0 && !createsAFile(call)) {
          return TraceAction::kContinue;
        }
        ++sinceCreate;
        return sinceCreate == after ? TraceAction::kKill : TraceAction::kContinue;
      },
      signalNumber);
}

class OutputSignalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // No core file of the signals that dump one (SIGQUIT, SIGXCPU, SIGSYS) in the directory.
    rlimit core;
    ASSERT_EQ(getrlimit(RLIMIT_CORE, &core), 0);
    core.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_CORE, &core), 0);
    writeFile(dir_.file("in.trb"), trackTailBytes(400, wanderingTrack(400, 7, 47.0, 8.0)));
    writeFile(dir_.file("out.gpx"), "old");
    const TracedRun whole =
        runTraced(TRBCONV_BINARY, {"-o", "out.gpx", "in.trb"}, dir_.path,
                  [](const SystemCallEntry&) { return TraceAction::kContinue; });
    if (!whole.traced || whole.entries == 0) {
      GTEST_SKIP() << "this system does not let the test follow the program's system calls "
                      "(ptrace, PTRACE_GET_SYSCALL_INFO)";
    }
    ASSERT_EQ(whole.exitStatus, 0) << whole.output;
    newOutput_ = readFile(dir_.file("out.gpx"));
    ASSERT_NE(newOutput_, "old");
  }

  TempDir dir_;
  std::string newOutput_;
};

TEST_F(OutputSignalTest, NoEndingSignalLeavesTheTemporaryFile) {
  int removed = 0;
  int runs = 0;
  for (const int signalNumber : kEndingSignals) {
    for (int after = 0; after <= kMaxCallsAfterCreate; ++after) {
      SCOPED_TRACE(std::string(strsignal(signalNumber)) + " at call " + std::to_string(after));
      writeFile(dir_.file("out.gpx"), "old");
      const TracedRun run = signalledRun(dir_, signalNumber, after);
      const std::set<std::string> left = entriesOf(dir_.path);
      EXPECT_EQ(left, kInputAndOutput);
      for (const std::string& name : left) {
        if (kInputAndOutput.count(name) == 0) {
          unlink(dir_.file(name).c_str());  // so that each run is judged alone
        }
      }
      const std::string output = readFile(dir_.file("out.gpx"));
      if (!run.killed) {  // the run ended before that call: every moment was tried
        EXPECT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(output, newOutput_);
        break;
      }
      // Ended by the signal, or signalled as it was already exiting.
      EXPECT_TRUE(run.exitStatus == -1 || (run.exitStatus == 0 && output == newOutput_));
      EXPECT_TRUE(output == "old" || output == newOutput_) << output.size() << " bytes";
      removed += output == "old" ? 1 : 0;
      ++runs;
    }
  }
  RecordProperty("signalled_runs", runs);
  EXPECT_GT(removed, 0) << "some signals fell while the temporary file existed";
}

TEST_F(OutputSignalTest, ASignalTheCallerIgnoredStaysIgnored) {
  struct sigaction ignore = {};
  struct sigaction previous = {};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(sigaction(SIGUSR1, &ignore, &previous), 0);  // inherited by the program
  writeFile(dir_.file("out.gpx"), "old");
  const TracedRun run = signalledRun(dir_, SIGUSR1, 0);
  sigaction(SIGUSR1, &previous, nullptr);
  EXPECT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_EQ(readFile(dir_.file("out.gpx")), newOutput_);
  EXPECT_EQ(entriesOf(dir_.path), kInputAndOutput);
}

}  // namespace
